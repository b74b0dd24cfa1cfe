#pragma once
// The drawn camera under the follow rig. The rig stays level on its view point; this child
// tilts by the view point's own pitch (as authored on the bus) so the bus sits mid-screen with
// the ground ahead in view, and pulls in along its view line in front of any building between
// the bus and it, so the picture never ends up inside a wall. A crash shakes this camera for a
// moment (an offset on top of where it would stand); the rig never moves for it.
#include "game/flight/follow_target_camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ChaseView : public Component {
 public:
  Ref<FollowTargetCamera> rig;
  float PitchFolowForce = 5.0f;    // per second, as the rig's rotation follows
  float WallGap = 0.6f;            // metres kept between the camera and a building's face
  float ReleaseSpeed = 4.0f;       // per second, easing back out once the way is clear
  float ShakeTime = 0.5f;          // seconds a shake lasts, fading out
  float ShakeStrength = 0.35f;     // metres of the first swing

  // Starts a shake (again from full strength if one is running). Runs on unscaled time: the
  // crash offer stops the game's clock.
  void Shake();
  bool shaking() const { return shakeLeft_ > 0.0f; }
  Vec3 shakeOffset() const { return shakeOffset_; }

  void onAfterFrame() override;

  // Pitch in degrees (positive looks down) of a view point relative to its bus.
  static float authoredPitch(const SceneObject& viewPoint);
  // The bus a view point belongs to: the parent of its "campos", or nullptr.
  static SceneObject* busOf(const SceneObject& viewPoint);
  float pitch() const { return pitch_; }
  bool pulledIn() const { return pulledIn_; }

  static void reflect(TypeBuilder<ChaseView>& t);

 private:
  void followPitch(const SceneObject& target, float dt);
  void keepInFrontOfBuildings(SceneObject& bus, SceneObject& rigObj, float dt);
  void applyShake(float dt);

  float pitch_ = 0.0f;
  bool pitchSet_ = false;
  bool pulledIn_ = false;
  float reach_ = 0.0f;  // distance from the bus while pulled in
  float shakeLeft_ = 0.0f;
  Vec3 shakeOffset_{0.0f};  // in the parent's frame, added last frame
};

}  // namespace sky
