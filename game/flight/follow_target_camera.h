#pragma once
// The follow-camera rig: every physics step it eases toward its view point and turns toward
// the view point's level heading (never its pitch or roll).
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class FollowTargetCamera : public Component {
 public:
  Ref<SceneObject> Target;
  float PositionFolowForce = 5.0f;
  float RotationFolowForce = 5.0f;

  void onPhysicsStep() override;

  // The target's forward with the vertical part removed, normalised; world forward when
  // nothing (beyond rounding) is left of it.
  static constexpr float kVerticalResidue = 1e-5f;
  static Vec3 levelHeading(const Vec3& forward);

  static void reflect(TypeBuilder<FollowTargetCamera>& t);
};

}  // namespace sky
