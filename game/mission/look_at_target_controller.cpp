#include "game/mission/look_at_target_controller.h"

#include "platform/script_api.h"
#include "platform/data/field_codecs.h"

namespace sky {

void LookAtTargetController::reflect(TypeBuilder<LookAtTargetController>& t) {
  t.field("Target", &LookAtTargetController::Target)
      .field("smooth", &LookAtTargetController::smooth)
      .field("damping", &LookAtTargetController::damping);
}

void LookAtTargetController::onAfterFrame() {
  SceneObject* target = Target.get();
  if (target == nullptr) return;
  SceneObject& self = object();
  const Quat current = self.rotation();
  const Quat wanted =
      math::lookRotation(target->position() - self.position(), math::kUp, current);
  if (smooth) {
    self.setRotation(math::slerp(current, wanted, time().deltaTime() * damping));
  } else {
    self.setRotation(wanted);
  }
}

}  // namespace sky
