#pragma once
// Above a speed a rotor's blades read as a blur: this shows the rotor's see-through "Blur"
// child in place of its "Blades" while the rotor on the same object turns at least
// `blurAbove` degrees a second, and the blades again below it. Only looks; the rotor's speed
// is the rotor controller's.
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

template <class T>
class TypeBuilder;
class HeliRotorController;
class SceneObject;

class RotorBlur : public Component {
 public:
  float blurAbove = 900.0f;  // degrees per second

  void onFirstFrame() override;
  void onAfterFrame() override;

  // Whether the blur shows (tests read it).
  bool blurred() const { return blurred_; }

  static void reflect(TypeBuilder<RotorBlur>& t);

 private:
  void show(bool blur);

  Ref<HeliRotorController> rotor_;
  Ref<SceneObject> blades_;
  Ref<SceneObject> blur_;
  bool blurred_ = false;
};

}  // namespace sky
