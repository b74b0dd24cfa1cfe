/*
 * Flattens the laid-out UI nodes into primitives, in node order and then component order.
 * buildUiDrawList first indexes every node's rect, then makes a Placement per node that gathers
 * the scales, turns and press drop of the node and its ancestors. The helpers for images, sliders
 * and joysticks work out their parts in layout space and pass each through the Placement, so the
 * parts move together. Nothing is kept between calls.
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/virtual_joystick.h"

namespace sky::render {
namespace {

constexpr float kDegToRad = 0.01745329252f;

ScreenRect square(Vec2 centre, float side) {
  return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

// Turning (1, 0) by 90 gives (0, 1), which lies below the origin on screen.
Vec2 turned(Vec2 v, float angleCw) {
  const float c = std::cos(angleCw * kDegToRad), s = std::sin(angleCw * kDegToRad);
  // Screen y grows down, so this standard turn shows clockwise.
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Clockwise degrees on screen of an object's local z rotation: where its x axis ends up.
float screenAngleOf(const SceneObject& o) {
  const Quat& q = o.localRotation();
  // An unrotated object gets exactly 0, which later tests compare against to skip the turn.
  if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) return 0.0f;
  const Vec3 x = q * math::kRight;
  // An x axis pointing straight into the screen has no angle there.
  if (x.x == 0.0f && x.y == 0.0f) return 0.0f;
  // Local y is up, so the sign flips: a quarter turn counter-clockwise comes out as -90.
  return -std::atan2(x.y, x.x) / kDegToRad;
}

// How one UI object moves what lies in its rect: scale about its centre, then its turn
// about its pivot.
struct Step {
  Vec2 centre;
  Vec2 pivot;
  Vec2 scale;
  float angle;
};

// The own steps of a node and of its UI ancestors, own first.
class Placement {
 public:
  Placement(const SceneObject& obj, const std::unordered_map<const SceneObject*, ScreenRect>& laidOut,
            const UiLayer& ui) {
    for (const SceneObject* o = &obj; o != nullptr; o = o->parent()) {
      const auto it = laidOut.find(o);
      // The chain ends at the first ancestor the layer did not lay out, even if laid-out ones lie
      // above it.
      if (it == laidOut.end()) break;
      // The zero test makes the drop count once when held buttons are nested. This runs before the
      // skip below, so a held button with no scale or turn of its own still drops.
      if (drop_ == 0.0f && o->getComponent<Button>() != nullptr && ui.held(*o)) {
        drop_ = kPressDrop * ui.scale();
        pressedSelf_ = o == &obj;
      }
      const ScreenRect& r = it->second;
      const Vec3 s = o->localScale();
      const float a = screenAngleOf(*o);
      // Steps that move nothing are left out, which lets place take its short path for plain UI.
      if (s.x == 1.0f && s.y == 1.0f && a == 0.0f) continue;
      Vec2 pivot = r.center();
      // The pivot's y runs up from the bottom while the rect's runs down from the top: pivot (0,
      // 1) is the upper left corner.
      if (const UiRect* ur = o->getComponent<UiRect>()) pivot = {r.x + ur->pivot.x * r.w, r.y + (1.0f - ur->pivot.y) * r.h};
      steps_.push_back({r.center(), pivot, {s.x, s.y}, a});
      scale_ *= Vec2{s.x, s.y};
      angle_ += a;
    }
  }
  // Where a rect laid out inside the object ends up: its moved centre, its scaled size.
  ScreenRect place(const ScreenRect& r) const {
    if (steps_.empty()) return {r.x, r.y + drop_, r.w, r.h};
    Vec2 p = r.center();
    // Own step first, then outward: each step's centre and pivot are layout positions, valid only
    // before the outer steps have moved things. A centre at x 110 in a parent centred at 100 and
    // scaled 0.8 moves to 108.
    for (const Step& st : steps_) {
      p = st.centre + (p - st.centre) * st.scale;
      if (st.angle != 0.0f) p = st.pivot + turned(p - st.pivot, st.angle);
    }
    const float w = r.w * scale_.x, h = r.h * scale_.y;
    // The drop comes last, so it is straight down on screen whatever the scale or turn.
    return {p.x - w * 0.5f, p.y - h * 0.5f + drop_, w, h};
  }
  float angle() const { return angle_; }
  float scaleY() const { return scale_.y; }
  // This object is a held button (so its image darkens and loses its shadow).
  bool pressedSelf() const { return pressedSelf_; }

 private:
  std::vector<Step> steps_;
  Vec2 scale_{1.0f, 1.0f};
  float angle_ = 0.0f;
  float drop_ = 0.0f;  // screen pixels down: the object is, or lies in, a held button
  bool pressedSelf_ = false;
};

UiPrimitive shape(UiPrimitive::Kind kind, const ScreenRect& r, const Color& c, float angle) {
  UiPrimitive p;
  p.kind = kind;
  p.rect = r;
  p.color = c;
  p.angle = angle;
  return p;
}

void addSlider(const Slider& s, const ScreenRect& r, const Placement& at, std::vector<UiPrimitive>& out) {
  const float span = s.maxValue - s.minValue;
  // Equal limits would divide by zero; the handle then rests at the minimum.
  float t = span != 0.0f ? (s.value() - s.minValue) / span : 0.0f;
  // The finite test has to wrap the value before the clamp, which would pass NaN on.
  t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
  const bool vertical = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  const bool reversed = s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::BottomToTop;
  // Bottom to top at t 0.25 gives 0.75, three quarters of the way down.
  const float along = reversed ? 1.0f - t : t;  // from the left or the top
  const float thick = vertical ? r.w : r.h;
  // The groove takes the middle 30 % of the thickness, hence the 35 % margin on either side.
  const ScreenRect track = vertical ? ScreenRect{r.x + r.w * 0.35f, r.y, r.w * 0.3f, r.h}
                                    : ScreenRect{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
  // The track is a rounded groove, its ends as round as the handle that runs in it.
  UiPrimitive groove = shape(UiPrimitive::Kind::RoundRect, at.place(track), {0.1f, 0.1f, 0.12f, 0.55f}, at.angle());
  // Taken from the placed rect, so the radius is already in scaled screen pixels.
  groove.radius = std::min(groove.rect.w, groove.rect.h) * 0.5f;
  out.push_back(std::move(groove));
  const Vec2 handle = vertical ? Vec2{r.x + r.w * 0.5f, r.y + r.h * along}
                               : Vec2{r.x + r.w * along, r.y + r.h * 0.5f};
  // The handle's centre reaches the very ends of the track, so at either limit half of it sticks
  // out of the slider's rect.
  out.push_back(shape(UiPrimitive::Kind::Circle, at.place(square(handle, thick * 0.9f)),
                      {0.95f, 0.95f, 0.95f, 0.95f}, at.angle()));
}

void addJoystick(const VirtualJoystick& j, const ScreenRect& r, float scale, const Placement& at,
                 std::vector<UiPrimitive>& out) {
  const Vec2 c = r.center();
  const float ring = std::min(r.w, r.h);
  out.push_back(shape(UiPrimitive::Kind::Circle, at.place(square(c, ring)), {1.0f, 1.0f, 1.0f, 0.22f}, at.angle()));
  // A set radius is in reference pixels and needs the UI scale; otherwise the knob may travel to
  // the ring's edge, half its width.
  const float travel = j.radius > 0.0f ? j.radius * scale : ring * 0.5f;
  const Vec2 v = j.value();
  const Vec2 knob{c.x + v.x * travel, c.y - v.y * travel};  // value y is up, the screen's is down
  out.push_back(shape(UiPrimitive::Kind::Circle, at.place(square(knob, ring * 0.42f)),
                      {1.0f, 1.0f, 1.0f, j.held() ? 0.8f : 0.55f}, at.angle()));
}

UiPrimitive::Kind kindOf(ImageShape s) {
  switch (s) {
    case ImageShape::Disc: return UiPrimitive::Kind::Circle;
    case ImageShape::Triangle: return UiPrimitive::Kind::Triangle;
    case ImageShape::Rect: break;
  }
  return UiPrimitive::Kind::Rect;  // an unknown number in the data draws the plain rect
}

// An image's shapes: its shadow first when it casts one, then its face.
void addImage(const Image& img, const ScreenRect& filled, float uiScale, const Placement& at,
              std::vector<UiPrimitive>& out) {
  const ScreenRect face = at.place(filled);
  Color color = img.color;
  if (at.pressedSelf()) color = {color.r * kPressShade, color.g * kPressShade, color.b * kPressShade, color.a};
  // A radius counts only on the rect shape; discs and triangles ignore it.
  const bool rounded = img.shape == ImageShape::Rect && img.radius > 0.0f;
  const bool casts = img.shadow && img.shape != ImageShape::Triangle && !at.pressedSelf();
  // The plain case: one primitive, with no radius or blur to work out.
  if (!rounded && !casts) {
    out.push_back(shape(kindOf(img.shape), face, color, at.angle()));
    return;
  }
  const float half = std::min(face.w, face.h) * 0.5f;
  // The radius grows with the UI and the object but stops at half the shorter side: 12 at UI scale
  // 1.5 and object scale 0.8 is 14.4, cut to 10 on a face 20 pixels high. A disc's shadow uses
  // that half, so a square one casts a round shadow.
  const float radius = img.shape == ImageShape::Disc ? half : std::min(img.radius * uiScale * at.scaleY(), half);
  if (casts) {
    ScreenRect below = face;
    // A face 100 pixels high has its shadow 4 pixels lower with a soft edge of 10.
    below.y += face.h * kShadowDrop;
    // Multiplying by the image's alpha fades the shadow along with it.
    UiPrimitive s = shape(UiPrimitive::Kind::RoundRect, below, {0.0f, 0.0f, 0.0f, kShadowAlpha * color.a}, at.angle());
    s.radius = radius;
    // At least one pixel, since a blur of 0 means a crisp edge.
    s.blur = std::max(1.0f, face.h * kShadowBlur);
    out.push_back(std::move(s));
  }
  if (!rounded) {
    out.push_back(shape(kindOf(img.shape), face, color, at.angle()));
    return;
  }
  UiPrimitive p = shape(UiPrimitive::Kind::RoundRect, face, color, at.angle());
  p.radius = radius;
  out.push_back(std::move(p));
}

}  // namespace

std::vector<UiPrimitive> buildUiDrawList(const UiLayer& ui) {
  const std::vector<UiNode> nodes = ui.drawList();
  std::unordered_map<const SceneObject*, ScreenRect> laidOut;
  // Filled completely before the main loop, because a Placement looks its ancestors up here
  // wherever they stand in the list.
  for (const UiNode& n : nodes) laidOut[n.object] = n.rect;

  std::vector<UiPrimitive> out;
  for (const UiNode& n : nodes) {
    const Placement at(*n.object, laidOut, ui);
    const ScreenRect& r = n.rect;
    const ScreenRect placed = at.place(r);
    // Written as a negation so that a NaN size is skipped too, along with zero and negative
    // scales.
    if (!(placed.w > 0.0f && placed.h > 0.0f)) continue;
    for (const auto& c : n.object->components()) {
      if (!c->enabled()) continue;
      if (const auto* img = dynamic_cast<const Image*>(c.get())) {
        ScreenRect filled = r;
        // The cut is made in layout space, keeping the left edge, so a partly filled image still
        // scales and turns about the whole rect's centre and pivot.
        filled.w = r.w * std::clamp(img->fillAmount(), 0.0f, 1.0f);
        // A fully transparent image adds neither face nor shadow.
        if (filled.w > 0.0f && img->color.a > 0.0f) addImage(*img, filled, ui.scale(), at, out);
      } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
        if (label->text.empty()) continue;
        // Angle 0 keeps the glyphs upright, though the label's rect still follows the turns of its
        // ancestors.
        UiPrimitive p = shape(UiPrimitive::Kind::Text, placed, label->color, 0.0f);
        p.text = label->text;
        p.fontPx = static_cast<float>(label->fontSize) * ui.scale() * at.scaleY();
        // Bounds an alignment number from the data to the nine known positions.
        p.align = std::clamp(static_cast<int>(label->alignment), 0, 8);
        out.push_back(std::move(p));
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        addSlider(*slider, r, at, out);
      } else if (const auto* stick = dynamic_cast<const VirtualJoystick*>(c.get())) {
        addJoystick(*stick, r, ui.scale(), at, out);
      }
    }
  }
  return out;
}

void cornersOf(const UiPrimitive& p, Vec2 out[4]) {
  const Vec2 c = p.rect.center();
  const float hw = p.rect.w * 0.5f, hh = p.rect.h * 0.5f;
  const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
  // With no turn the corners skip the trigonometry and stay exactly on the rect.
  for (int i = 0; i < 4; ++i) out[i] = p.angle == 0.0f ? c + local[i] : c + turned(local[i], p.angle);
}

}  // namespace sky::render
