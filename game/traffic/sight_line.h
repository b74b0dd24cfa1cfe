#pragma once
// Where a sight point on a car looks from and along, without redoing its world pose each
// frame. A car that moves without turning only carries its sight points along: their turn
// and their offset from the car stay what they were, so while the car's world rotation and
// scale and the point's own local pose are unchanged, the origin is the car's new position
// plus the kept offset, the same sum its world pose would make.
#include "platform/core/math.h"

namespace sky {

class SceneObject;

class SightLine {
 public:
  // The sight point's world position and forward axis, equal to point.position() and
  // point.forward() to the bit.
  void aim(const SceneObject& point, Vec3& origin, Vec3& direction);

 private:
  // What the kept offset and direction were made from.
  struct Basis {
    Quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 parentScale{1.0f};
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  static_assert(sizeof(Basis) == 14 * sizeof(float), "compared byte by byte: no padding");
  Basis basis_;
  Vec3 offset_{0.0f};     // parentRotation * (parentScale * localPosition)
  Vec3 direction_{0.0f};  // the point's world forward
  bool kept_ = false;
};

}  // namespace sky
