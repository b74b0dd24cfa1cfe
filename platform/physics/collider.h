#pragma once
// Colliders: box, sphere and capsule shapes on any object. A collider belongs to the nearest
// RigidBody on its object or above it; without one it is static and follows its transform.
// Triggers report overlaps (onTrigger*) and push nothing; solid ones collide (onContact*).
// Sizes are in the object's own axes and scaled by its world scale.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class PhysicsWorld;
class RigidBody;
namespace physics_detail {
struct ColliderNode;
struct WorldImpl;
}

enum class ShapeKind { Box, Sphere, Capsule };

class Collider : public Component {
 public:
  ~Collider() override;

  Vec3 center() const { return center_; }
  void setCenter(Vec3 c);
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool on);

  // The body this collider moves with (nullptr for a static collider or one not in a world).
  RigidBody* attachedRigidBody() const;
  // The object a hit or contact names: the body's object, else the collider's own.
  SceneObject& ownerObject() const;

  ShapeKind kind() const { return kind_; }

  void onEnable() override;
  void onDisable() override;

 protected:
  explicit Collider(ShapeKind kind) : kind_(kind) {}
  // A shape setting changed: the world rebuilds this collider before the next step or ray.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  friend struct physics_detail::ColliderNode;
  ShapeKind kind_;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  physics_detail::ColliderNode* node_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() : Collider(ShapeKind::Box) {}
  // Full edge lengths in own axes.
  Vec3 size() const { return size_; }
  void setSize(Vec3 s);
  static void reflect(TypeBuilder<BoxCollider>& t);

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() : Collider(ShapeKind::Sphere) {}
  float radius() const { return radius_; }
  void setRadius(float r);
  static void reflect(TypeBuilder<SphereCollider>& t);

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() : Collider(ShapeKind::Capsule) {}
  float radius() const { return radius_; }
  void setRadius(float r);
  // Total height, caps included; never less than the diameter.
  float height() const { return height_; }
  void setHeight(float h);
  // Axis of the height: 0 = x, 1 = y, 2 = z.
  int32_t direction() const { return direction_; }
  void setDirection(int32_t axis);
  static void reflect(TypeBuilder<CapsuleCollider>& t);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int32_t direction_ = 1;
};

}  // namespace sky
