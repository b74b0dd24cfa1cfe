#pragma once
// A turn about a fixed axis by an angle that seldom changes (a wheel's spin a frame): the
// quaternion is worked out again only when the angle's bits change, so each frame applies
// exactly the turn math::angleAxis would give, without its square root, divisions and sine.
#include <cstdint>

#include "platform/core/math.h"

namespace sky {

class TurnCache {
 public:
  explicit TurnCache(const Vec3& axis) : axis_(axis) {}

  const Quat& by(float deg) {
    const uint32_t bits = math::bitsOf(deg);
    if (!known_ || bits != degBits_) {
      turn_ = math::angleAxis(deg, axis_);
      degBits_ = bits;
      known_ = true;
    }
    return turn_;
  }

 private:
  Vec3 axis_;
  Quat turn_{1.0f, 0.0f, 0.0f, 0.0f};
  uint32_t degBits_ = 0;
  bool known_ = false;
};

}  // namespace sky
