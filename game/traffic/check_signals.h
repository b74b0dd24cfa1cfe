#pragma once
// Watches the red lamp of the signal group that governs a car's approach.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class checkSignals : public Component {
 public:
  static inline bool StopAtSignal = false;  // one flag for all cars; nothing reads it

  void onFirstFrame() override;
  void CheckSig(SceneObject* obj);
  DelayedRoutine CheckSignalPosition(Ref<SceneObject> obj);

  static void reflect(TypeBuilder<checkSignals>& t);

 private:
  float startSpeed_ = 0.0f;  // read before the first frame, as the car always has; unused
};

}  // namespace sky
