#pragma once
// WalkSwing: swings a limb (its object, pivoted at the hip or shoulder) to and fro about its
// x axis while the walker it belongs to walks: the nearest Animator up the tree has "iswalk"
// set and the walker moved this frame. Standing, the limb eases back to hanging straight.
// Walkers step per frame whatever the game speed, so the swing follows unscaled time too.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

template <class T>
class TypeBuilder;
class Animator;

class WalkSwing : public Component {
 public:
  float swingDegrees = 30.0f;   // the largest angle either side of hanging straight
  float cyclesPerSecond = 2.0f; // full to-and-fro swings a second
  float phase = 0.0f;           // 0..1 of a cycle; the other leg and the same-side arm take 0.5

  void onFirstFrame() override;
  void onFrame() override;

  // The angle the limb stands at now (degrees about x).
  float angle() const { return angle_; }

  static void reflect(TypeBuilder<WalkSwing>& t);

 private:
  SceneObject* walkerRoot() const;
  Ref<Animator> animator_;
  Vec3 lastRootPosition_{0.0f, 0.0f, 0.0f};
  float cycle_ = 0.0f;  // how far through the walk, in cycles
  float angle_ = 0.0f;
  float settleDt_ = -1.0f;    // the frame step settleShare_ was worked out for
  float settleShare_ = 1.0f;  // the share of the angle a standing limb keeps over that step
  // The rotation the last frame set: a limb standing still is not set (and marked moved) again.
  bool applied_ = false;
  float appliedAngle_ = 0.0f;
  Quat appliedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace sky
