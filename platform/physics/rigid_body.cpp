/*
 * Holds a body's settings and velocities and passes them on while the body is in a world. onEnable
 * joins the world, which sets node_, and onDisable leaves it, which clears node_; the setters work
 * in either state. Changes of mass, gravity use and kinematic mode notify the world, while
 * velocities and forces go straight to the Bullet body. Poses are read from and written to the
 * scene object instead.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"

namespace sky {

using physics_detail::fromBt;
using physics_detail::toBt;

namespace {
bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Bullet treats a massless body as static; a dynamic body keeps a tiny mass instead.
constexpr float kMinMass = 1e-4f;
}  // namespace

RigidBody::~RigidBody() = default;

void RigidBody::onEnable() {
  world_ = &PhysicsWorld::of(engine());
  world_->addBody(*this);
}

void RigidBody::onDisable() {
  if (world_ != nullptr) world_->removeBody(*this);
  world_ = nullptr;
}

void RigidBody::setMass(float m) {
  if (!std::isfinite(m)) return;
  // Zero and negative masses become 0.0001. Clamping before the comparison means that setting 0
  // twice notifies the world only once.
  m = std::max(m, kMinMass);
  if (m == mass_) return;
  mass_ = m;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

void RigidBody::setDrag(float d) {
  // A NaN or infinite value is ignored and the old drag stays; a negative one becomes 0. Unlike a
  // mass change, this sends the world no notice.
  if (std::isfinite(d)) drag_ = std::max(0.0f, d);
}

void RigidBody::setAngularDrag(float d) {
  if (std::isfinite(d)) angularDrag_ = std::max(0.0f, d);
}

void RigidBody::setUseGravity(bool on) {
  if (on == useGravity_) return;
  useGravity_ = on;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

void RigidBody::setIsKinematic(bool on) {
  if (on == isKinematic_) return;
  isKinematic_ = on;
  if (world_ != nullptr) world_->bodySettingsChanged(*this);
}

Vec3 RigidBody::velocity() const {
  // While a node exists it is the source, since the simulation changes the velocity; velocity_
  // answers only outside a world.
  return node_ != nullptr ? fromBt(node_->linearVelocity()) : velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
  if (!finite(v)) return;
  velocity_ = v;
  // For a kinematic body the value is stored but not given to Bullet.
  if (node_ != nullptr && !isKinematic_) node_->body->setLinearVelocity(toBt(v));
}

Vec3 RigidBody::angularVelocity() const {
  return node_ != nullptr ? fromBt(node_->angularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
  if (!finite(w)) return;
  angularVelocity_ = w;
  if (node_ != nullptr && !isKinematic_) node_->body->setAngularVelocity(toBt(w));
}

void RigidBody::addForce(Vec3 force) {
  // A force is not stored: without a node, or on a kinematic body, it is dropped.
  if (node_ == nullptr || isKinematic_ || !finite(force)) return;
  node_->body->applyCentralForce(toBt(force));
}

// Turns the force from the object's axes to world axes: with the object turned 90 degrees about y,
// (0, 0, 1) is applied as (1, 0, 0).
void RigidBody::addRelativeForce(Vec3 force) {
  if (node_ == nullptr || isKinematic_ || !finite(force)) return;
  // The object's rotation: a script may have turned it since the last step.
  node_->body->applyCentralForce(toBt(object().rotation() * force));
}

void RigidBody::addTorque(Vec3 torque) {
  if (node_ == nullptr || isKinematic_ || !finite(torque)) return;
  node_->body->applyTorque(toBt(torque));
}

void RigidBody::addRelativeTorque(Vec3 torque) {
  if (node_ == nullptr || isKinematic_ || !finite(torque)) return;
  node_->body->applyTorque(toBt(object().rotation() * torque));
}

Vec3 RigidBody::position() const { return object().position(); }
Quat RigidBody::rotation() const { return object().rotation(); }

void RigidBody::setPosition(Vec3 p) {
  if (finite(p)) object().setPosition(p);
}

void RigidBody::setRotation(Quat q) {
  // One sum checks all four parts, because a NaN or infinity in any of them makes the total
  // non-finite.
  if (std::isfinite(q.x + q.y + q.z + q.w)) object().setRotation(q);
}

void RigidBody::moveKinematic(Vec3 p, Quat q) {
  // Both parts are checked before either is written, so a bad rotation does not leave the object
  // half moved.
  if (!finite(p) || !std::isfinite(q.x + q.y + q.z + q.w)) return;
  // The world reads the object's new pose into the body before the step.
  object().setPosition(p);
  if (q != object().rotation()) object().setRotation(q);
}

void RigidBody::reflect(TypeBuilder<RigidBody>& t) {
  // Values set by reflection pass through the same setters, so they get the same checks and clamps
  // as a script's.
  t.property<float>("mass", &RigidBody::mass, &RigidBody::setMass)
      .property<float>("drag", &RigidBody::drag, &RigidBody::setDrag)
      .property<float>("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
      .property<bool>("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
      .property<bool>("isKinematic", &RigidBody::isKinematic, &RigidBody::setIsKinematic);
}

}  // namespace sky
