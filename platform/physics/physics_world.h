#pragma once
// PhysicsWorld: the engine service that owns the simulation (Bullet inside, never seen here).
// Each physics step, after every script's onPhysicsStep:
//   1. picks up colliders and bodies that joined, left, moved or changed since the last step
//      (static colliders and kinematic bodies follow their objects),
//   2. applies drag and steps the simulation once by the fixed step,
//   3. writes dynamic bodies' poses back to their objects,
//   4. sends the contact and trigger callbacks of that step: ends first, then begins, then
//      onTriggerStep for every overlapping trigger pair (the first step included).
// Callbacks go to the live components of the collider's object and, when it differs, of its
// body's object. Contacts need a dynamic body on at least one side; triggers need a body
// (dynamic or kinematic) on at least one side. Two colliders of one body never pair.
//
// Leaving the world: when a collider is disabled, its body disabled, or its object deactivated
// or destroyed, every contact and trigger pair it was in ends, so each begin is matched by one
// end. The end is sent after the next physics step, with that step's ends, to whichever sides
// are still live then; a side that is gone (inactive, or marked for destruction) gets nothing.
// A destroyed object touches nothing from the moment it is marked, not only after its teardown
// at the end of the frame. While TimeScale is 0 no step runs, and such ends wait for one.
//
// Kinematic bodies carrying triggers are not paired with static solid colliders (a car's zone
// never reports buildings), which keeps those pairs out of the broadphase.
#include <memory>

#include "platform/core/engine_service.h"
#include "platform/physics/raycast.h"

namespace sky {

class Engine;

class Collider;
class RigidBody;
namespace physics_detail {
struct WorldImpl;
}

class PhysicsWorld : public EngineService {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world, added on first use. Add it when building the engine so that it never
  // joins the service list while the engine walks it.
  static PhysicsWorld& of(Engine& engine);
  static PhysicsWorld* find(Engine& engine);

  Vec3 gravity() const;
  void setGravity(Vec3 g);

  // The nearest hit along dir (need not be unit length) within maxDistance. A collider that
  // contains the origin is not hit. Rays see the world as of the last step, plus colliders
  // added since.
  bool raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit,
               const RaycastOptions& options = {});

  void physicsStep(float dt) override;


 private:
  friend class Collider;
  friend class RigidBody;
  void addCollider(Collider& c);
  void removeCollider(Collider& c);
  void colliderChanged(Collider& c);
  void addBody(RigidBody& b);
  void removeBody(RigidBody& b);
  void bodySettingsChanged(RigidBody& b);

  Engine& engine_;
  std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace sky
