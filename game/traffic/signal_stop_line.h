#pragma once
// A stop line of one signal group: a car whose body enters it is told which group governs its
// approach (checkSignals.CheckSig, and the car's hold at red).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SignalStopLine : public Component {
 public:
  Ref<SceneObject> group;  // empty: the line's parent

  void onTriggerBegin(const Collision& c) override;

  static void reflect(TypeBuilder<SignalStopLine>& t);
};

}  // namespace sky
