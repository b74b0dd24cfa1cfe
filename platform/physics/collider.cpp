/*
 * Holds the collider settings and tells the physics world when they change. Enabling a collider
 * joins it to its engine's world and disabling takes it out. In between, a setter that accepts a
 * new value stores it and calls shapeChanged, which marks the collider as changed with the world.
 * Outside a world the setters just store.
 */
#include "platform/physics/collider.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/physics_world.h"

namespace sky {

Collider::~Collider() = default;

void Collider::onEnable() {
  world_ = &PhysicsWorld::of(engine());
  world_->addCollider(*this);
}

void Collider::onDisable() {
  if (world_ != nullptr) world_->removeCollider(*this);
  // From here on, setters no longer notify the world this collider has left.
  world_ = nullptr;
}

void Collider::shapeChanged() {
  if (world_ != nullptr) world_->colliderChanged(*this);
}

void Collider::setCenter(Vec3 c) {
  // One NaN or infinite component makes the sum non-finite, so a single test covers all three. An
  // equal value returns early and spares the world a rebuild.
  if (!std::isfinite(c.x + c.y + c.z) || c == center_) return;
  center_ = c;
  shapeChanged();
}

void Collider::setIsTrigger(bool on) {
  if (on == isTrigger_) return;
  isTrigger_ = on;
  shapeChanged();
}

// Although const, this can make the world apply its pending changes first. The result is nullptr
// while the collider has no node, or its node has no body.
RigidBody* Collider::attachedRigidBody() const {
  // A collider joins its body at the world's next flush: that is now, if it has not yet.
  if (world_ != nullptr) world_->impl_->flush();
  return node_ != nullptr && node_->body != nullptr ? node_->body->rb : nullptr;
}

SceneObject& Collider::ownerObject() const {
  RigidBody* rb = attachedRigidBody();
  return rb != nullptr ? rb->object() : object();
}

void BoxCollider::setSize(Vec3 s) {
  if (!std::isfinite(s.x + s.y + s.z) || s == size_) return;
  size_ = s;
  shapeChanged();
}

void SphereCollider::setRadius(float r) {
  if (!std::isfinite(r) || r == radius_) return;
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setRadius(float r) {
  if (!std::isfinite(r) || r == radius_) return;
  radius_ = r;
  shapeChanged();
}

void CapsuleCollider::setHeight(float h) {
  if (!std::isfinite(h) || h == height_) return;
  height_ = h;
  shapeChanged();
}

void CapsuleCollider::setDirection(int32_t axis) {
  // An axis outside 0 to 2 is ignored and the previous one stays.
  if (axis < 0 || axis > 2 || axis == direction_) return;
  direction_ = axis;
  shapeChanged();
}

namespace {
// Shared by the three shapes. The fields are registered with their setters, so a value written
// through them meets the same checks and notifies the world.
template <class T>
void reflectCollider(TypeBuilder<T>& t) {
  t.template property<Vec3>("center", &T::center, &T::setCenter)
      .template property<bool>("isTrigger", &T::isTrigger, &T::setIsTrigger);
}
}  // namespace

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  reflectCollider(t);
  t.property<Vec3>("size", &BoxCollider::size, &BoxCollider::setSize);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  reflectCollider(t);
  t.property<float>("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  reflectCollider(t);
  t.property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
      .property<float>("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
      .property<int32_t>("direction", &CapsuleCollider::direction,
                         &CapsuleCollider::setDirection);
}

}  // namespace sky
