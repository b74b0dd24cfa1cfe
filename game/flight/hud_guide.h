#pragma once
// The HUD's pointer to the current goal: an arrow that turns to show where the goal lies
// seen from the bus, relative to where the camera looks (0 = straight ahead, a goal to the
// right turns it clockwise: its local z rotation is minus the bearing), and the horizontal
// distance in whole metres. The goal is, in this order: the drop-off point once it shows;
// the open stop (its marker up) while passengers wait, kept until it is served, else the
// nearest; the next gate of the take-off route while that route runs and the bus has not yet
// climbed clear of the roofs. With no goal the arrow hides.
//
// When the drop-off point first shows, a short message says so and fades out by itself (its
// label and any image on the same object, in game time).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/ui/shown_value.h"

namespace sky {

class Camera;
class Image;
class TextLabel;

class HudGuide : public Component {
 public:
  enum class GoalKind { None, Stop, DropOff, Gate };

  Ref<Image> arrow;
  Ref<TextLabel> distanceText;
  Ref<TextLabel> goalText;
  Ref<TextLabel> message;
  Ref<SceneObject> parkingpos;   // the candidate stops, gathered when the scene loads
  Ref<SceneObject> dropOff;
  std::vector<Ref<SceneObject>> gates;  // the take-off route's zones in order
  float clearHeight = 24.0f;     // once above this the route is no longer the goal
  float messageSeconds = 3.0f;   // game time the message stays at full strength
  float fadeSeconds = 1.0f;

  // Bearing in degrees (-180..180, positive to the right) of `goal` seen from `from`,
  // against the view's flat forward (its up when it looks straight down or up); and the
  // horizontal distance.
  static float bearing(Vec3 from, Vec3 goal, Vec3 viewForward, Vec3 viewUp);
  static float flatDistance(Vec3 from, Vec3 goal);
  // The distance as the label shows it: whole metres (rounded, saturating) and " m".
  static std::string distanceLabel(float metres);
  static int32_t wholeMetres(float metres);  // the label's number

  void onCreate() override;
  void onFirstFrame() override;
  void onAfterFrame() override;

  GoalKind goalKind() const { return kind_; }
  SceneObject* goal() const { return goal_.get(); }
  float goalDistance() const { return distance_; }

  static void reflect(TypeBuilder<HudGuide>& t);

 private:
  SceneObject* player();
  SceneObject* pickGoal(const SceneObject& bus, GoalKind& kind);
  void show(bool on);
  void runMessage(bool dropOffShown);

  std::vector<Ref<SceneObject>> stops_;
  std::vector<Ref<Camera>> cameras_;
  float messageAlpha_ = 1.0f;       // the label's and its backing's alphas as loaded
  float backingAlpha_ = 1.0f;
  Ref<SceneObject> bus_;
  Ref<SceneObject> goal_;
  GoalKind kind_ = GoalKind::None;
  float distance_ = 0.0f;
  bool dropOffSeen_ = false;
  bool routeDone_ = false;    // the take-off route no longer leads
  float messageAge_ = -1.0f;  // seconds since the message came up; below 0 when not showing
  ShownValue<int32_t> shownMetres_;
};

}  // namespace sky
