/*
 * Turns the object each frame by replacing one Euler angle of the pose saved on the first frame,
 * so the other two keep their starting values.
 */
#include "game/flight/heli_rotor_controller.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace sky {

void HeliRotorController::RotarSpeed(float v) { _rotarSpeed = math::clamp(v, 0.0f, kMaxSpeed); }

void HeliRotorController::onFirstFrame() { OriginalRotate = object().localEulerAngles(); }

void HeliRotorController::onFrame() {
  // At 3000 degrees per second, 350 plus a 0.02 s frame gives 410, stored as 50.
  rotateDegree = std::fmod(rotateDegree + _rotarSpeed * time().deltaTime(), 360.0f);
  Vec3 e = OriginalRotate;
  switch (RotateAxis) {
    case Axis::Y:
      e.y = rotateDegree;
      break;
    case Axis::Z:
      e.z = rotateDegree;
      break;
    default:  // X, and any value scene data might put here
      e.x = rotateDegree;
      break;
  }
  object().setLocalEulerAngles(e);
}

}  // namespace sky
