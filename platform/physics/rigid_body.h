#pragma once
// RigidBody: moves its object by physics. Dynamic bodies are driven by forces, gravity and
// contacts; kinematic ones are moved by code (moveKinematic or the object's transform) and push
// dynamic bodies. Colliders on the object and on its children (up to the next body) form its
// shape; its centre of mass is the object's origin.
//
// Forces and torques are continuous, in newtons and newton-metres, integrated over the step.
// Nothing here multiplies by mass: a script that wants an acceleration multiplies by mass().
// Angular velocities are radians per second about world axes.
//
// Drag (the same law for every body): before each step the velocities are scaled by
//   v *= 1 / (1 + drag * dt),  w *= 1 / (1 + angularDrag * dt).
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class PhysicsWorld;
namespace physics_detail {
struct BodyNode;
struct WorldImpl;
}

class RigidBody : public Component {
 public:
  ~RigidBody() override;

  float mass() const { return mass_; }
  void setMass(float m);
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);
  bool isKinematic() const { return isKinematic_; }
  void setIsKinematic(bool on);

  Vec3 velocity() const;
  void setVelocity(Vec3 v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  // Continuous forces for the coming step, in world axes or the body's own axes.
  void addForce(Vec3 force);
  void addRelativeForce(Vec3 force);
  void addTorque(Vec3 torque);
  void addRelativeTorque(Vec3 torque);

  // World pose. Setting it moves the body at once and keeps its velocities, so a script may set
  // the rotation every step (a tilt) without the solver fighting it.
  Vec3 position() const;
  Quat rotation() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  // For kinematic bodies: the pose at the end of the coming step; the engine derives the
  // velocity from the move, so dynamic bodies are pushed and contacts see it.
  void moveKinematic(Vec3 p, Quat q);

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<RigidBody>& t);

 private:
  friend class PhysicsWorld;
  friend struct physics_detail::WorldImpl;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  // Velocities kept while the body is not in a world (and handed to it on joining).
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  PhysicsWorld* world_ = nullptr;
  physics_detail::BodyNode* node_ = nullptr;
};

}  // namespace sky
