#include "platform/nav/yaw_turn.h"

#include <algorithm>
#include <cmath>

namespace sky {

void YawTurn::prepare(float maxTurnDeg) {
  if (maxTurnDeg == preparedFor_) return;
  preparedFor_ = maxTurnDeg;
  const float rad = glm::radians(maxTurnDeg);
  cosStep_ = std::cos(rad);
  cosHalfStep_ = std::cos(rad * 0.5f);
  sinHalfStep_ = std::sin(rad * 0.5f);
}

YawTurn::Result YawTurn::turn(Quat& rot, const Vec3& flat, float maxTurnDeg) {
  if (rot.x != 0.0f || rot.z != 0.0f || flat.y != 0.0f) return Result::NotUpright;
  const float step = std::max(0.0f, maxTurnDeg);
  // A step of half a circle or more reaches any heading.
  if (!(step < 180.0f)) return Result::Fits;
  prepare(step);
  // The forward axis of a yaw (w, 0, y, 0) is (2wy, 0, w^2 - y^2).
  const Vec3 fwd{2.0f * rot.w * rot.y, 0.0f, rot.w * rot.w - rot.y * rot.y};
  const float cosLeft = glm::dot(fwd, flat);
  if (cosLeft >= cosStep_) return Result::Fits;
  // The sine of the angle from forward to the heading, positive turning z towards x.
  const float sinLeft = fwd.z * flat.x - fwd.x * flat.z;
  const float s = sinLeft < 0.0f ? -sinHalfStep_ : sinHalfStep_;
  // Two yaws compose by adding their angles: (c, 0, s, 0) * (w, 0, y, 0).
  rot = math::normalized(
      Quat{cosHalfStep_ * rot.w - s * rot.y, 0.0f, cosHalfStep_ * rot.y + s * rot.w, 0.0f});
  return Result::Partial;
}

}  // namespace sky
