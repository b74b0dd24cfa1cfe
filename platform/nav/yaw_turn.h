#pragma once
// Turning an upright object about the vertical axis towards a flat heading, by at most a fixed
// angle a step, without trigonometry per step: the step's rotation is worked out once for a
// given angle and reused. Cars spend most of a turn taking the full step, so this is the path
// that runs.
#include "platform/core/math.h"

namespace sky {

class YawTurn {
 public:
  enum class Result {
    NotUpright,  // the rotation tilts (or the heading is not flat): turn it some other way
    Partial,     // turned by the full step, still short of the heading
    Fits,        // the rest of the turn fits in this step: the caller faces the heading
  };

  // `rot` must be a unit yaw (x and z zero), `flat` a unit vector with y zero. On Partial,
  // `rot` is turned by maxTurnDeg towards `flat` (the shorter way; either way when opposite).
  Result turn(Quat& rot, const Vec3& flat, float maxTurnDeg);

 private:
  void prepare(float maxTurnDeg);

  float preparedFor_ = -1.0f;
  float cosStep_ = 1.0f;      // cosine of the step's angle
  float cosHalfStep_ = 1.0f;  // its half angle, for the quaternion
  float sinHalfStep_ = 0.0f;
};

}  // namespace sky
