/*
 * Keeps a slider's value inside its range and turns pointer positions into values.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/event_fields.h"

namespace sky {

void Slider::reflect(TypeBuilder<Slider>& t) {
  // The value is stored as loaded and clamped in onCreate, so the order of the fields in the
  // file does not matter.
  t.field("min", &Slider::minValue)
      .field("max", &Slider::maxValue)
      .field("value", &Slider::value_)
      .field("interactable", &Slider::interactable)
      .field("direction", &Slider::direction);
  eventField(t, "onValueChanged", &Slider::onValueChanged);
  eventField(t, "onRelease", &Slider::onRelease);
}

void Slider::onCreate() { value_ = clampToRange(value_); }

// Sorts the ends first, so minValue 1 with maxValue -1 is still a valid range.
float Slider::clampToRange(float v) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  return math::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
  if (std::isnan(v)) return;
  const float next = clampToRange(v);
  // Compared after clamping, so dragging on past an end does not fire the event again.
  if (next == value_) return;
  value_ = next;
  onValueChanged.invoke();
}

void Slider::setValueWithoutNotify(float v) {
  if (std::isnan(v)) return;
  value_ = clampToRange(v);
}

float Slider::valueAt(Vec2 p, const ScreenRect& rect) const {
  const bool horizontal =
      direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
  const float length = horizontal ? rect.w : rect.h;
  float t = 0.0f;
  // A rect without length gives minValue in every direction.
  if (length > 0.0f) {
    t = horizontal ? (p.x - rect.x) / length : (p.y - rect.y) / length;  // screen y grows down
    t = math::clamp01(t);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::BottomToTop) {
      t = 1.0f - t;
    }
  }
  // For a range of -1..1 and a rect at x 100 with width 200, a pointer at x 250 gives t 0.75 and
  // the value 0.5; right to left, t becomes 0.25 and the value -0.5.
  return minValue + (maxValue - minValue) * t;
}

}  // namespace sky
