/*
 * Computes the rotation that faces Target and takes it whole or in part.
 */
#include "game/mission/look_at_target_controller.h"


namespace sky {

void LookAtTargetController::onAfterFrame() {
  SceneObject* target = Target.get();
  if (target == nullptr) return;
  SceneObject& self = object();
  const Quat current = self.rotation();
  const Quat wanted =
      math::lookRotation(target->position() - self.position(), math::kUp, current);
  if (smooth) {
    // A 0.02 s frame with damping 6 covers 0.12 of the remaining turn.
    self.setRotation(math::slerp(current, wanted, time().deltaTime() * damping));
  } else {
    self.setRotation(wanted);
  }
}

}  // namespace sky
