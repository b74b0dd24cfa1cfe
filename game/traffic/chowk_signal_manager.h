#pragma once
// The traffic lights of one crossroad: gives right of way to one approach at a time, with a
// yellow phase between two greens. Lamps are plain objects: lit while active.
#include <cstdint>

#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ChowkSignalManager : public Component {
 public:
  int32_t signalChowkType = 3;  // 3: three approaches; anything else: four
  float greenLightDelay = 0.0f;
  float YellowLightDelay = 0.0f;
  float RedLightDelay = 0.0f;  // the green time of groups 1 and 3

  enum class Light { Red = 0, Yellow = 1, Green = 2 };

  void onFirstFrame() override;
  DelayedRoutine StartSignal();

  static void reflect(TypeBuilder<ChowkSignalManager>& t);

 private:
  // Lights `light` on group `group` and puts out its other two lamps; a missing group or lamp
  // leaves that part undone.
  void show(int group, Light light);
};

}  // namespace sky
