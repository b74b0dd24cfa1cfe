#include "game/flight/follow_target_camera.h"

#include <cmath>

#include "platform/core/time.h"

namespace sky {

Vec3 FollowTargetCamera::levelHeading(const Vec3& forward) {
  Vec3 h{forward.x, 0.0f, forward.z};
  const float len = math::length(h);
  // A view point turned straight up or down keeps a rounding residue of about 1e-7 in x and z,
  // which would give it a random heading (often backwards); count that as nothing left.
  if (len > kVerticalResidue && std::isfinite(len)) return h / len;
  return math::kForward;
}

void FollowTargetCamera::onPhysicsStep() {
  SceneObject* target = Target.get();
  if (target == nullptr) return;
  const float t = time().deltaTime();
  const Vec3 heading = levelHeading(target->forward());
  SceneObject& rig = object();
  // Moving the rig leaves its rotation as it was: read once.
  const Quat turned = rig.rotation();
  rig.setPosition(math::lerp(rig.position(), target->position(), PositionFolowForce * t));
  const Quat wanted = math::lookRotation(heading, math::kUp, turned);
  rig.setRotation(math::slerp(turned, wanted, RotationFolowForce * t));
}

}  // namespace sky
