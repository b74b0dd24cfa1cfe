#pragma once
// Slider: a value between min and max (the lever runs -1..1) set by dragging along its rect.
// onValueChanged fires whenever the value actually changes, onRelease when the dragging
// pointer comes up.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace sky {

template <class T>
class TypeBuilder;

// Which end of the rect is min. Stored by number: 0 left to right, 1 right to left,
// 2 bottom to top, 3 top to bottom.
enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
 public:
  static void reflect(TypeBuilder<Slider>& t);

  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<> onValueChanged;
  Event<> onRelease;

  float value() const { return value_; }
  // Clamps into the range; fires onValueChanged when the stored value changes. NaN is ignored.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // The value a pointer at p would pick on a slider drawn in rect.
  float valueAt(Vec2 p, const ScreenRect& rect) const;

  void onCreate() override;

 private:
  float clampToRange(float v) const;
  float value_ = 0.0f;
};

}  // namespace sky
