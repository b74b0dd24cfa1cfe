#include "platform/nav/path_mover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/contact.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/nav/nav_agent.h"
#include "platform/physics/rigid_body.h"

namespace sky {

void PathMover::onCreate() {
  // A car that others must notice moves as a kinematic body.
  if (object().getComponent<RigidBody>() == nullptr) {
    auto* rb = object().addComponent<RigidBody>();
    rb->setTypeName("RigidBody");
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
  }
}

NavAgent* PathMover::lookUpSiblings() {
  lookedUp_ = true;
  agent_ = object().getComponent<NavAgent>();
  body_ = object().getComponent<RigidBody>();
  return agent_;
}

void PathMover::ChangeSpeed(float v) {
  NavAgent* a = agent();
  if (a == nullptr || std::isnan(v)) return;
  a->setSpeed(std::max(0.0f, v));
}

void PathMover::hold(std::string_view holder) {
  if (!heldBy(holder)) holders_.emplace_back(holder);
}

void PathMover::release(std::string_view holder) {
  holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
}

namespace {
constexpr std::string_view kTouchHold = "touch";
}  // namespace

void PathMover::touchBegin(const Collision& c) {
  if (holdWhileTouching.empty() || c.collider == nullptr) return;
  const SceneObject* other = c.bodyObject != nullptr ? c.bodyObject : c.object;
  if (other == nullptr || other->tag() != holdWhileTouching) return;
  if (std::find(touching_.begin(), touching_.end(), c.collider) == touching_.end()) {
    touching_.push_back(c.collider);
  }
  hold(kTouchHold);
}

void PathMover::touchEnd(const Collision& c) {
  // Matched by collider, not by tag: the tag may have changed while they touched.
  const auto it = std::find(touching_.begin(), touching_.end(), c.collider);
  if (it == touching_.end()) return;
  touching_.erase(it);
  if (touching_.empty()) release(kTouchHold);
}

void PathMover::onContactBegin(const Collision& c) { touchBegin(c); }
void PathMover::onContactEnd(const Collision& c) { touchEnd(c); }
void PathMover::onTriggerBegin(const Collision& c) { touchBegin(c); }
void PathMover::onTriggerEnd(const Collision& c) { touchEnd(c); }

void PathMover::onDisable() {
  // Its contacts end unseen while it is off; a stale one must not hold it once it is back.
  touching_.clear();
  release(kTouchHold);
}

bool PathMover::listed(std::string_view holder) const {
  return std::find(holders_.begin(), holders_.end(), holder) != holders_.end();
}

size_t PathMover::pointCount() const {
  return waypointObjects.empty() ? waypoints.size() : waypointObjects.size();
}

bool PathMover::point(size_t i, Vec3& out) const {
  if (waypointObjects.empty()) {
    if (i >= waypoints.size()) return false;
    out = waypoints[i];
    return true;
  }
  if (i >= waypointObjects.size()) return false;
  SceneObject* o = waypointObjects[i].get();
  if (o == nullptr) return false;  // a destroyed waypoint is skipped
  out = o->position();
  return true;
}

void PathMover::onPhysicsStep() {
  NavAgent* a = agent();
  const size_t count = pointCount();
  if (a == nullptr || count == 0 || held()) return;
  const float speed = a->speed();
  if (!(speed > 0.0f)) return;
  if (target_ >= count) target_ = 0;

  if (clock_ == nullptr) clock_ = &time();
  const float dt = clock_->fixedDeltaTime();
  float budget = speed * dt;
  Vec3 pos = object().position();
  Vec3 heading{0.0f};
  // Spend the step's distance along the path, passing as many waypoints as it reaches; each
  // waypoint is tried at most once per step so an all-missing or all-equal path cannot spin.
  for (size_t tries = 0; tries < count && budget > 0.0f; ++tries) {
    Vec3 goal;
    if (!point(target_, goal)) {
      target_ = (target_ + 1) % count;
      continue;
    }
    const Vec3 to = goal - pos;
    const float dist = glm::length(to);
    // Within a rounding error of the step's distance counts as arriving this step.
    if (dist > reachDistance && dist > budget + 1e-4f) {
      heading = to / dist;
      pos += heading * budget;
      budget = 0.0f;
      break;
    }
    if (dist > 0.0f) heading = to / dist;
    pos = goal;
    budget -= dist;
    target_ = (target_ + 1) % count;
  }

  Quat rot = object().rotation();
  // On a straight the heading comes out the same to the bit step after step: its flattened
  // form is then last step's, with no square root or division waited on.
  if (!math::sameBits(heading, flatFrom_)) {
    flatFrom_ = heading;
    flat_ = {heading.x, 0.0f, heading.z};
    flatLen_ = glm::length(flat_);
    if (flatLen_ > 1e-6f) flat_ /= flatLen_;
  }
  const Vec3 flat = flat_;
  const float flatLen = flatLen_;
  // Still facing the way it goes (to rounding): no turn to compute.
  const bool facing = rot == facedRotation_ && glm::dot(flat, facedHeading_) > 1.0f - 1e-7f;
  if (!facing && flatLen > 1e-6f) {
    // Turn towards the travel direction by at most the agent's angular speed.
    const float maxTurn = a->angularSpeed() * dt;
    bool reached = false;
    switch (yawTurn_.turn(rot, flat, maxTurn)) {
      case YawTurn::Result::Fits:
        rot = math::lookRotation(flat, math::kUp, rot);
        reached = true;
        break;
      case YawTurn::Result::Partial: break;
      case YawTurn::Result::NotUpright: {
        const Quat want = math::lookRotation(flat, math::kUp, rot);
        const Quat delta = glm::normalize(glm::inverse(rot) * want);
        const float angle = glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(delta.w))));
        const float t = angle > maxTurn && angle > 0.0f ? maxTurn / angle : 1.0f;
        rot = math::slerp(rot, want, t);
        reached = t >= 1.0f;
        break;
      }
    }
    facedHeading_ = reached ? flat : Vec3{0.0f};
  }
  if (RigidBody* rb = body_) {
    rb->moveKinematic(pos, rot);
  } else {
    object().setPosition(pos);
    object().setRotation(rot);
  }
  facedRotation_ = object().rotation();
}

void PathMover::reflect(TypeBuilder<PathMover>& t) {
  t.field("waypoints", &PathMover::waypoints)
      .field("waypointObjects", &PathMover::waypointObjects)
      .field("reachDistance", &PathMover::reachDistance)
      .field("holdWhileTouching", &PathMover::holdWhileTouching);
}

}  // namespace sky
