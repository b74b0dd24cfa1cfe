/*
 * Moves the object to a point behind the target and turns it to face the target, once a frame. A
 * pending CamBtn press is handled first, so the new target already steers that frame's position.
 */
#include "game/flight/smooth_follow1.h"

#include "platform/core/time.h"

namespace sky {

void SmoothFollow1::onFrame() {
  if (!target) return;
  if (cameraSwitch && !cameraSwitchView.empty()) {
    cameraSwitch = false;
    ++Switch;
    // Wraps to the first entry: with three views, index 2 steps to 3 and returns to 0.
    if (Switch < 0 || static_cast<size_t>(Switch) >= cameraSwitchView.size()) Switch = 0;
    target = cameraSwitchView[static_cast<size_t>(Switch)];
  }
  SceneObject* t = target.get();
  if (t == nullptr) return;  // the list named an empty entry

  const float dt = time().deltaTime();
  SceneObject& self = object();
  const Vec3 targetPos = t->position();
  const float wantedYaw = t->eulerAngles().y;
  const float wantedHeight = targetPos.y + height;
  const float yaw = math::lerpAngle(self.eulerAngles().y, wantedYaw, rotationDamping * dt);
  // Covers a share of the gap: at damping 3 and a 0.02 s frame, 6%, so a height of 5 with 15
  // wanted becomes 5.6.
  const float y = math::lerp(self.position().y, wantedHeight, heightDamping * dt);

  Vec3 pos = targetPos - math::angleAxis(yaw, math::kUp) * math::kForward * distance;
  // Replaces the height from the orbit with the eased one, which leaves distance as a horizontal
  // measure.
  pos.y = y;
  self.setPosition(pos);
  self.lookAt(targetPos);
}

}  // namespace sky
