#pragma once
// The landing aid: near the goal pad a small inset view looks straight down on the bus, the
// top of the picture where the bus faces, high enough that the pad's markings and the bus are
// both in it; it comes down as the bus closes in. It moves only its own camera (an inset, see
// Camera::screenArea), never the chase rig, and shows while the guide's goal is a stop or the
// drop-off point within `range` metres.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class Camera;
class HudGuide;

class LandingAid : public Component {
 public:
  Ref<HudGuide> guide;
  Ref<Camera> view;         // the inset camera, on an object of its own
  Ref<SceneObject> frame;   // the HUD object the view shows in, with its border and caption
  float range = 30.0f;      // metres from the goal, flat
  float margin = 7.0f;      // ground shown beyond the goal's centre: half a pad and a bit
  float clearance = 25.0f;  // the view stays at least this far above the bus, so the bus never
                            // fills the picture and hides the pad under it

  // Where the view looks from: over `bus`, at a height that keeps a goal `distance` metres
  // away inside a square view of `fovDeg`.
  static Vec3 viewPoint(Vec3 bus, float goalHeight, float distance, float fovDeg, float margin,
                        float clearance);

  void onAfterFrame() override;

  bool showing() const { return showing_; }

  static void reflect(TypeBuilder<LandingAid>& t);

 private:
  void show(bool on);

  Ref<SceneObject> bus_;
  bool showing_ = false;
};

}  // namespace sky
