#pragma once
// PathMover: drives its object along a looping list of waypoints at its NavAgent's speed,
// turning towards the waypoint it heads for. It moves the object each physics step through its
// kinematic RigidBody (added when the object has none), so contacts and triggers see the car.
//
// Speed and hold are separate: ChangeSpeed sets the agent's speed (0 halts, negative counts as
// 0), while hold(key)/release(key) stop the car for as long as any holder holds it, leaving the
// agent's speed as it was set.
//
// Waypoints: the objects in `waypointObjects` (followed where they are now) when there are any,
// else the world positions in `waypoints`.
//
// With `holdWhileTouching` set to a tag, the mover also holds itself while its object touches a
// body carrying that tag, and lets go when the last such contact ends.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/nav/yaw_turn.h"

namespace sky {

class Collider;
class NavAgent;
class RigidBody;
class SceneObject;

class PathMover : public Component {
 public:
  std::vector<Vec3> waypoints;
  std::vector<Ref<SceneObject>> waypointObjects;
  // How close counts as reached.
  float reachDistance = 0.1f;
  // Tag of the bodies that stop the mover while touching it; empty: none do.
  std::string holdWhileTouching;

  void ChangeSpeed(float v);
  void hold(std::string_view holder);
  void release(std::string_view holder);
  bool held() const { return !holders_.empty(); }
  // Inline: the traffic asks this of every car each step, and most are held by nobody.
  bool heldBy(std::string_view holder) const { return !holders_.empty() && listed(holder); }

  // Index of the waypoint it heads for.
  size_t target() const { return target_; }
  void setTarget(size_t index) { target_ = index; }

  void onCreate() override;
  void onDisable() override;
  void onPhysicsStep() override;
  void onContactBegin(const Collision& c) override;
  void onContactEnd(const Collision& c) override;
  void onTriggerBegin(const Collision& c) override;
  void onTriggerEnd(const Collision& c) override;
  static void reflect(TypeBuilder<PathMover>& t);

 private:
  size_t pointCount() const;
  bool point(size_t i, Vec3& out) const;
  // Inline once found: asked every step.
  NavAgent* agent() {
    if (lookedUp_ && agent_ != nullptr && body_ != nullptr) return agent_;
    return lookUpSiblings();
  }
  NavAgent* lookUpSiblings();
  bool listed(std::string_view holder) const;
  void touchBegin(const Collision& c);
  void touchEnd(const Collision& c);

  std::vector<std::string> holders_;
  // The colliders of tagged bodies in contact now; only compared, never followed.
  std::vector<const Collider*> touching_;
  size_t target_ = 0;
  // Siblings on the same object live as long as this component; found once.
  NavAgent* agent_ = nullptr;
  RigidBody* body_ = nullptr;
  bool lookedUp_ = false;
  // The engine's clock, found once: it lives as long as the engine.
  const Time* clock_ = nullptr;
  // The heading the object already faces, so a straight stretch costs no rotation maths.
  Vec3 facedHeading_{0.0f};
  Quat facedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  // The last heading flattened onto the ground, and what it came from (a zero heading has
  // no flat form, as worked out for it).
  Vec3 flatFrom_{0.0f};
  Vec3 flat_{0.0f};
  float flatLen_ = 0.0f;
  YawTurn yawTurn_;
};

}  // namespace sky
