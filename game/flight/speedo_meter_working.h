#pragma once
// The HUD speedometer: the speed of the bus's rigid body in km/h, as a needle angle and a
// whole number. Climbing and sinking count as speed.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/ui/shown_value.h"

namespace sky {

class Image;
class TextLabel;

class SpeedoMeterWorking : public Component {
 public:
  Ref<Image> needleSprite;
  Ref<TextLabel> sppedText;

  void onFrame() override;

  float shownKph() const { return kph; }
  int32_t shownSpeed() const { return speed; }

  static void reflect(TypeBuilder<SpeedoMeterWorking>& t);

 private:
  float kph = 0.0f;
  int32_t speed = 0;
  ShownValue<int32_t> shown_;
};

}  // namespace sky
