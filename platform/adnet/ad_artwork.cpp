/*
 * Builds the face of a test ad as scene objects under an object the caller passes in. The network
 * name picks a creative; its texts become labels and its picture number selects a drawing.
 * Drawings are made only of plain rectangles, placed by fractions of the picture area. The
 * full-screen and banner entry points share the same helpers: create a piece, give it its UiRect,
 * then sketch into the picture panel. The sketch needs that panel's height over width, which each
 * entry point works out from its own layout numbers.
 */
#include "platform/adnet/ad_artwork.h"

#include <array>
#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace sky {

namespace {

// The picture kinds, one per creative.
enum Picture { kJuiceCarton, kShoe, kLighthouse, kHouse, kNoodleBowl };

// Made-up advertisers only: no real brand's name, logo or artwork.
constexpr std::array<AdCreative, 5> kCreatives = {{
    {"Cloudberry Juice", "Squeezed this morning, gone by noon.", "Grab a carton", 0xa9c49a, 0xff8a1f,
     kJuiceCarton},
    {"Pebble Shoes", "Soft steps for hard city streets.", "Try a pair", 0xb7c7d6, 0xe88e6d, kShoe},
    {"Lighthouse Tea", "A calm cup on a windy day.", "Brew one now", 0x4f9be8, 0xc0664f, kLighthouse},
    {"Hilltop Holidays", "Your own house on the sunny side.", "Book a week", 0xe8c99b, 0xc9573c, kHouse},
    {"Comet Noodles", "Hot and ready in three minutes.", "Slurp it up", 0xffcc33, 0xe84a3c, kNoodleBowl},
}};
// Index i here goes with index i in kCreatives, so both arrays must keep the same order:
// "applovin" is entry 2 and shows Lighthouse Tea. A network added here without a creative would
// index past the end of kCreatives.
constexpr std::array<const char*, 5> kNetworks = {"admob", "fb", "applovin", "chartboost", "zelvo"};

constexpr unsigned kInk = 0x2b2f3a;
constexpr unsigned kPaper = 0xf5f5f0;
constexpr unsigned kPill = 0x1b2030;

Color rgb(unsigned hex, float alpha = 1.0f) { return adColour(hex, alpha); }

// A bare coloured rectangle that takes no taps.
SceneObject* paint(Scene& scene, SceneObject& parent, const char* name, const Color& colour) {
  SceneObject* o = scene.create(name, &parent);
  auto* img = o->addComponent<Image>();
  img->color = colour;
  img->raycastTarget = false;
  return o;
}

SceneObject* label(Scene& scene, SceneObject& parent, const char* name, const std::string& text, int size,
                   unsigned colour, TextAlign align = TextAlign::MiddleCenter) {
  SceneObject* o = scene.create(name, &parent);
  auto* t = o->addComponent<TextLabel>();
  t->text = text;
  t->fontSize = size;
  t->color = rgb(colour);
  t->alignment = align;
  return o;
}

// Draws in a picture's own unit square, y up; aspect is its height over its width, so discs
// stay round.
class Sketch {
 public:
  Sketch(Scene& scene, SceneObject& area, float aspect) : scene_(scene), area_(area), aspect_(aspect) {}

  // The corners become the anchors and the size delta stays zero, so the shape scales with the
  // area. Where shapes overlap, the call order matters: the drawings put a detail after the shape
  // it lies on.
  void box(float x0, float y0, float x1, float y1, unsigned colour) {
    SceneObject* o = paint(scene_, area_, "Shape", rgb(colour));
    placeAdRect(*o, {x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  }
  // A disc of radius r (in heights) from horizontal strips; upperOnly/lowerOnly for halves.
  void disc(float cx, float cy, float r, unsigned colour, int half = 0) {
    // Each strip takes its half width from the circle at the strip's middle height: with r = 0.1
    // the lowest has mid = -0.09 and a half width of about 0.044 before the aspect. An even count
    // puts a strip edge on the centre line, where a half disc ends.
    constexpr int kStrips = 10;
    for (int i = 0; i < kStrips; ++i) {
      const float y0 = -r + 2.0f * r * static_cast<float>(i) / kStrips;
      const float y1 = y0 + 2.0f * r / kStrips;
      if ((half > 0 && y1 <= 0.0f) || (half < 0 && y0 >= 0.0f)) continue;
      const float mid = 0.5f * (y0 + y1);
      // r is in heights but box wants x in widths: with an aspect of 0.5, a disc of r = 0.1
      // reaches 0.1 up and only about 0.05 sideways.
      const float w = std::sqrt(std::max(0.0f, r * r - mid * mid)) * aspect_;
      box(cx - w, cy + y0, cx + w, cy + y1, colour);
    }
  }
  // A triangle standing on y0 with its apex at y1 over the middle.
  void peak(float x0, float x1, float y0, float y1, unsigned colour) {
    constexpr int kSteps = 6;
    const float cx = 0.5f * (x0 + x1);
    for (int i = 0; i < kSteps; ++i) {
      const float t = static_cast<float>(i) / kSteps;
      // A step is as wide as the triangle at the step's lower edge, so the first spans the full
      // base and the last is still a sixth of it.
      const float w = 0.5f * (x1 - x0) * (1.0f - t);
      box(cx - w, y0 + (y1 - y0) * t, cx + w, y0 + (y1 - y0) * (t + 1.0f / kSteps), colour);
    }
  }

 private:
  Scene& scene_;
  SceneObject& area_;
  float aspect_;
};

// Coordinates are fractions of the picture area from its lower left corner. The creative's accent
// colours a main part of each drawing; the other colours are fixed. A picture number without a
// case of its own ends in the noodle bowl.
void drawPicture(Sketch& c, const AdCreative& ad) {
  switch (ad.picture) {
    case kJuiceCarton:
      c.box(0.0f, 0.0f, 1.0f, 0.12f, 0x7cbf5a);  // the meadow
      c.box(0.38f, 0.1f, 0.62f, 0.72f, ad.accent);
      c.peak(0.38f, 0.62f, 0.72f, 0.86f, 0xf2e6cf);
      c.box(0.38f, 0.34f, 0.62f, 0.5f, kPaper);
      c.box(0.55f, 0.8f, 0.575f, 0.98f, 0xe84a3c);  // the straw
      c.disc(0.2f, 0.2f, 0.08f, 0xffcc33);
      c.disc(0.27f, 0.32f, 0.07f, 0xffcc33);
      c.disc(0.8f, 0.22f, 0.09f, 0xffcc33);
      break;
    case kShoe:
      c.disc(0.22f, 0.1f, 0.05f, 0x9a9a92);
      c.disc(0.5f, 0.08f, 0.04f, 0x9a9a92);
      c.disc(0.78f, 0.1f, 0.06f, 0x9a9a92);
      c.box(0.14f, 0.22f, 0.86f, 0.3f, 0x4a4e57);  // sole
      c.box(0.14f, 0.3f, 0.6f, 0.54f, ad.accent);
      c.box(0.6f, 0.3f, 0.82f, 0.44f, ad.accent);
      c.disc(0.82f, 0.37f, 0.07f, ad.accent);
      c.box(0.14f, 0.54f, 0.34f, 0.66f, ad.accent);  // heel collar
      for (int i = 0; i < 3; ++i) {
        const float x = 0.4f + 0.06f * static_cast<float>(i);
        c.box(x, 0.44f, x + 0.035f, 0.52f, kPaper);  // laces
      }
      break;
    case kLighthouse:
      c.box(0.0f, 0.0f, 1.0f, 0.14f, 0x2f7de1);  // the sea
      // Six bands of 0.09 stack from 0.14 up to 0.68, where the lamp starts. The half width
      // shrinks from 0.15 to 0.09, just over the lamp's 0.08.
      for (int i = 0; i < 6; ++i) {
        const float y = 0.14f + 0.09f * static_cast<float>(i);
        const float w = 0.15f - 0.012f * static_cast<float>(i);
        c.box(0.5f - w, y, 0.5f + w, y + 0.09f, i % 2 == 0 ? ad.accent : kPaper);
      }
      c.box(0.42f, 0.68f, 0.58f, 0.8f, 0xffd77a);  // the lamp
      c.box(0.06f, 0.72f, 0.4f, 0.76f, 0xffd77a);
      c.box(0.6f, 0.72f, 0.94f, 0.76f, 0xffd77a);
      c.peak(0.4f, 0.6f, 0.8f, 0.94f, 0x5f6b78);
      break;
    case kHouse:
      c.disc(0.84f, 0.8f, 0.1f, 0xffcc33);  // the sun
      c.disc(0.5f, -0.1f, 0.5f, 0x7cbf5a, 1);  // the hill
      c.box(0.32f, 0.3f, 0.68f, 0.6f, 0xf2e6cf);
      c.peak(0.28f, 0.72f, 0.6f, 0.86f, ad.accent);
      c.box(0.46f, 0.3f, 0.54f, 0.46f, 0x8a5a3b);  // door
      c.box(0.36f, 0.42f, 0.43f, 0.52f, 0x6d8fb0);
      c.box(0.57f, 0.42f, 0.64f, 0.52f, 0x6d8fb0);
      break;
    case kNoodleBowl:
    default:
      for (int i = 0; i < 3; ++i) {
        const float x = 0.4f + 0.1f * static_cast<float>(i);
        c.box(x, 0.62f, x + 0.02f, 0.78f, kPaper);  // steam
      }
      for (int i = 0; i < 4; ++i) {
        const float y = 0.44f + 0.035f * static_cast<float>(i);
        c.box(0.3f, y, 0.7f, y + 0.02f, 0xffcc33);  // noodles
      }
      c.box(0.62f, 0.45f, 0.64f, 0.92f, 0x8a5a3b);  // chopsticks
      c.box(0.67f, 0.45f, 0.69f, 0.92f, 0x8a5a3b);
      // Only the lower half is drawn, so the bowl's flat top lies at 0.44. The rim, 0.42 to 0.46,
      // comes last to cover that edge and the chopsticks' lower ends.
      c.disc(0.5f, 0.44f, 0.36f, ad.accent, -1);
      c.box(0.24f, 0.42f, 0.76f, 0.46f, 0xc0664f);  // the rim
      break;
  }
}

// The picture frame: a sky-coloured panel the drawing sits on.
void drawPictureIn(Scene& scene, SceneObject& area, const AdCreative& ad, float aspect) {
  Sketch c(scene, area, aspect);
  drawPicture(c, ad);
}

}  // namespace

// The size is added to the span between the anchors: with equal anchors it is the whole size, with
// stretched ones a negative value insets the piece. Each call adds a UiRect, so place an object
// once.
UiRect* placeAdRect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos) {
  auto* r = o.addComponent<UiRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->anchoredPosition = pos;
  return r;
}

Color adColour(unsigned hex, float alpha) {
  // 0xff8a1f gives 1.0, about 0.54 and about 0.12; bits above the lowest 24 are ignored.
  return {static_cast<float>((hex >> 16) & 0xffu) / 255.0f, static_cast<float>((hex >> 8) & 0xffu) / 255.0f,
          static_cast<float>(hex & 0xffu) / 255.0f, alpha};
}

// The match is exact, case included. The result refers to a constant table entry, so it stays
// valid for the whole run.
const AdCreative& adCreativeFor(const std::string& network) {
  for (size_t i = 0; i < kNetworks.size(); ++i) {
    if (network == kNetworks[i]) return kCreatives[i];
  }
  return kCreatives[0];
}

std::string testAdLabel(const std::string& network) { return "Test ad - " + network; }

void drawFullScreenAd(Scene& scene, SceneObject& ad, const std::string& network, const std::string& kind) {
  const AdCreative& creative = adCreativeFor(network);
  const Vec2 cardSize{760.0f, 560.0f};
  SceneObject* card = paint(scene, ad, "AdCard", rgb(kPaper));
  placeAdRect(*card, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, cardSize, {0, 0});
  SceneObject* name = label(scene, *card, "AdAdvertiser", creative.advertiser, 40, kInk);
  placeAdRect(*name, {0, 0.86f}, {1, 0.98f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  // The corners are named because the aspect is worked out from them: 0.55 * 560 = 308 high and
  // 0.84 * 760 = 638.4 wide give about 0.48. Moving them here keeps the discs round.
  const Vec2 lo{0.08f, 0.3f};
  const Vec2 hi{0.92f, 0.85f};
  SceneObject* picture = paint(scene, *card, "AdPicture", rgb(0xbfe3ff));
  placeAdRect(*picture, lo, hi, {0.5f, 0.5f}, {0, 0}, {0, 0});
  drawPictureIn(scene, *picture, creative, (hi.y - lo.y) * cardSize.y / ((hi.x - lo.x) * cardSize.x));

  SceneObject* headline = label(scene, *card, "AdHeadline", creative.headline, 26, kInk);
  placeAdRect(*headline, {0, 0.18f}, {1, 0.3f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject* action = paint(scene, *card, "AdAction", rgb(0x3fb15e));
  placeAdRect(*action, {0.32f, 0.04f}, {0.68f, 0.15f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  SceneObject* actionText = label(scene, *action, "AdActionText", creative.action, 24, 0xffffff);
  placeAdRect(*actionText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

  // This hangs on the ad, not on the card, with anchors and pivot at the lower left, so it sits 16
  // in from that corner of the ad.
  SceneObject* pill = paint(scene, ad, "AdTestLabel", rgb(kPill, 0.7f));
  placeAdRect(*pill, {0, 0}, {0, 0}, {0, 0}, {320, 32}, {16, 16});
  SceneObject* text = label(scene, *pill, "AdTestLabelText", testAdLabel(network) + " - " + kind, 16,
                            0xffffff);
  placeAdRect(*text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

void drawBannerAd(Scene& scene, SceneObject& strip, const std::string& network, float height) {
  const AdCreative& creative = adCreativeFor(network);
  // Sizes follow the strip's height: at 60 the inset is 4, the picture is 96 wide and 52 high, the
  // text starts at 108, and the fonts are 21, 14 and 12. Low strips stop at the minimum fonts: at
  // 20 the name gets 8 and the other two 7.
  const float inset = std::min(4.0f, height * 0.1f);
  const float pictureW = height * 1.6f;
  SceneObject* picture = paint(scene, strip, "AdPicture", rgb(0xbfe3ff));
  placeAdRect(*picture, {0, 0}, {0, 1}, {0, 0.5f}, {pictureW, -2.0f * inset}, {inset, 0});
  drawPictureIn(scene, *picture, creative, (height - 2.0f * inset) / pictureW);

  const float textLeft = pictureW + 3.0f * inset;
  const int nameSize = std::max(8, static_cast<int>(height * 0.36f));
  SceneObject* name = label(scene, strip, "AdAdvertiser", creative.advertiser, nameSize, kInk,
                            TextAlign::MiddleLeft);
  // The pivot is on the right edge, so the negative width comes off the left and leaves room for
  // the picture.
  placeAdRect(*name, {0, 0.5f}, {1, 1}, {1, 0.5f}, {-textLeft, 0}, {0, 0});
  SceneObject* headline = label(scene, strip, "AdHeadline", creative.headline,
                                std::max(7, static_cast<int>(height * 0.24f)), kInk, TextAlign::MiddleLeft);
  placeAdRect(*headline, {0, 0}, {1, 0.5f}, {1, 0.5f}, {-textLeft, 0}, {0, 0});
  SceneObject* tagText = label(scene, strip, "AdTestLabel", testAdLabel(network),
                               std::max(7, static_cast<int>(height * 0.2f)), kInk, TextAlign::UpperRight);
  // The piece is centred, so the cut splits evenly: with an inset of 4 the text keeps 16 from the
  // left and right edges and 4 from top and bottom.
  placeAdRect(*tagText, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2.0f * inset - 24.0f, -2.0f * inset}, {0, 0});
}

}  // namespace sky
