/*
 * Flattens the laid-out UI into a list of rectangles, circles and text in screen pixels, with y
 * growing downwards. Layout rectangles come without the objects' scales, so these are applied
 * here, and the components then draw into the scaled result. Output keeps the order of the nodes
 * and of their components, and a widget's backing is added before its moving part.
 */
#include "platform/render/ui_draw_list.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/virtual_joystick.h"

namespace sky::render {
namespace {

// A rectangle from x 10, 20 wide, scaled by 2 about x 20 starts at 0 and is 40 wide.
ScreenRect scaledAbout(const ScreenRect& r, Vec2 centre, Vec3 s) {
  return {centre.x + (r.x - centre.x) * s.x, centre.y + (r.y - centre.y) * s.y, r.w * s.x, r.h * s.y};
}

ScreenRect square(Vec2 centre, float side) {
  return {centre.x - side * 0.5f, centre.y - side * 0.5f, side, side};
}

void addSlider(const Slider& s, const ScreenRect& r, std::vector<UiPrimitive>& out) {
  const float span = s.maxValue - s.minValue;
  float t = span != 0.0f ? (s.value() - s.minValue) / span : 0.0f;
  // An infinite or NaN value falls back to the start of the track; clamp alone would let NaN
  // through.
  t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
  const bool vertical = s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
  const bool reversed = s.direction == SliderDirection::RightToLeft || s.direction == SliderDirection::BottomToTop;
  // Value 25 of 0 to 100 gives 0.25 for left to right, but 0.75 for bottom to top, as that is
  // measured from the top.
  const float along = reversed ? 1.0f - t : t;  // from the left or the top
  const float thick = vertical ? r.w : r.h;
  ScreenRect track = vertical ? ScreenRect{r.x + r.w * 0.35f, r.y, r.w * 0.3f, r.h}
                              : ScreenRect{r.x, r.y + r.h * 0.35f, r.w, r.h * 0.3f};
  out.push_back({UiPrimitive::Kind::Rect, track, {0.1f, 0.1f, 0.12f, 0.55f}, {}, 0, 0});
  const Vec2 handle = vertical ? Vec2{r.x + r.w * 0.5f, r.y + r.h * along}
                               : Vec2{r.x + r.w * along, r.y + r.h * 0.5f};
  out.push_back({UiPrimitive::Kind::Circle, square(handle, thick * 0.9f), {0.95f, 0.95f, 0.95f, 0.95f}, {}, 0, 0});
}

void addJoystick(const VirtualJoystick& j, const ScreenRect& r, float scale, std::vector<UiPrimitive>& out) {
  const Vec2 c = r.center();
  const float ring = std::min(r.w, r.h);
  out.push_back({UiPrimitive::Kind::Circle, square(c, ring), {1.0f, 1.0f, 1.0f, 0.22f}, {}, 0, 0});
  // The radius is in UI units and needs the layer's scale; the ring is already in pixels.
  const float travel = j.radius > 0.0f ? j.radius * scale : ring * 0.5f;
  const Vec2 v = j.value();
  const Vec2 knob{c.x + v.x * travel, c.y - v.y * travel};  // value y is up, the screen's is down
  out.push_back({UiPrimitive::Kind::Circle, square(knob, ring * 0.42f), {1.0f, 1.0f, 1.0f, j.held() ? 0.8f : 0.55f}, {}, 0, 0});
}

}  // namespace

std::vector<UiPrimitive> buildUiDrawList(const UiLayer& ui) {
  const std::vector<UiNode> nodes = ui.drawList();
  std::unordered_map<const SceneObject*, ScreenRect> laidOut;
  // Filled before the main loop so that a node finds its ancestors whatever their place in the
  // list.
  for (const UiNode& n : nodes) laidOut[n.object] = n.rect;

  std::vector<UiPrimitive> out;
  for (const UiNode& n : nodes) {
    // The object's own scale about its centre first, then each UI ancestor's about its centre.
    ScreenRect r = n.rect;
    std::vector<const SceneObject*> chain;
    // Runs from the object outwards and stops at the first ancestor without a rectangle. Working
    // from the inside out lets each step use the unscaled centre from the layout.
    for (const SceneObject* o = n.object; o != nullptr && laidOut.count(o) != 0; o = o->parent()) chain.push_back(o);
    for (const SceneObject* o : chain) {
      const Vec3 s = o->localScale();
      if (s.x != 1.0f || s.y != 1.0f) r = scaledAbout(r, laidOut[o].center(), s);
    }
    // Written as a negation so that NaN sizes are dropped along with zero and negative ones.
    if (!(r.w > 0.0f && r.h > 0.0f)) continue;
    for (const auto& c : n.object->components()) {
      if (!c->enabled()) continue;
      if (const auto* img = dynamic_cast<const Image*>(c.get())) {
        ScreenRect filled = r;
        // A partial fill keeps the left edge and shortens the width.
        filled.w = r.w * std::clamp(img->fillAmount(), 0.0f, 1.0f);
        if (filled.w > 0.0f && img->color.a > 0.0f) out.push_back({UiPrimitive::Kind::Rect, filled, img->color, {}, 0, 0});
      } else if (const auto* label = dynamic_cast<const TextLabel*>(c.get())) {
        if (label->text.empty()) continue;
        // Text follows the vertical scale only: a label laid out 40 high and shown 80 high doubles
        // its font size.
        const float scaleY = n.rect.h > 0.0f ? r.h / n.rect.h : 1.0f;
        out.push_back({UiPrimitive::Kind::Text, r, label->color, label->text,
                       static_cast<float>(label->fontSize) * ui.scale() * scaleY,
                       std::clamp(static_cast<int>(label->alignment), 0, 8)});
      } else if (const auto* slider = dynamic_cast<const Slider*>(c.get())) {
        addSlider(*slider, r, out);
      } else if (const auto* stick = dynamic_cast<const VirtualJoystick*>(c.get())) {
        addJoystick(*stick, r, ui.scale(), out);
      }
    }
  }
  return out;
}

}  // namespace sky::render
