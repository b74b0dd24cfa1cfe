/*
 * Runs a Bullet simulation as an engine service, handing most work to WorldImpl. Colliders and
 * rigid bodies register through the add and remove methods, and the node_ kept on each component
 * links it to its record there; a null node_ means it is not in the world. physicsStep pulls
 * changes in, steps once, writes results back, then collects pairs and delivers events. raycast
 * flushes and refreshes the ray grid first, so it can be called between steps.
 */
#include "platform/physics/physics_world.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/ray_query.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/rigid_body.h"

namespace sky {

using namespace physics_detail;

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<WorldImpl>()) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::find(Engine& engine) { return engine.service<PhysicsWorld>(); }

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
  if (PhysicsWorld* w = find(engine)) return *w;
  auto w = std::make_shared<PhysicsWorld>(engine);
  PhysicsWorld& ref = *w;
  engine.addService(std::move(w));
  return ref;
}

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world->getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
  impl_->world->setGravity(toBt(g));
  for (auto& b : impl_->bodies) {
    // Bullet's own setGravity passes the new value to active bodies only, so this loop reaches the
    // sleeping ones too. Bodies flagged to ignore world gravity keep their own.
    if ((b->body->getFlags() & BT_DISABLE_WORLD_GRAVITY) == 0) b->body->setGravity(toBt(g));
  }
}

void PhysicsWorld::physicsStep(float dt) {
  // The negated test also turns away NaN, which dt <= 0 would let through.
  if (!(dt > 0.0f)) return;
  WorldImpl& w = *impl_;
  w.syncBeforeStep(dt);
  // Variable-step mode with the fixed step: exactly one step, no interpolation.
  w.world->stepSimulation(dt, 0, dt);
  // Results are written back before deliver runs, so callbacks see the state after this step.
  w.writeBack();
  w.rays.movingStale = true;
  w.collectPairs();
  w.buildEvents();
  w.deliver(w.events);
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 dir, float maxDistance, RaycastHit& hit,
                           const RaycastOptions& options) {
  const float len = glm::length(dir);
  // NaN fails these comparisons and is rejected; an infinite maxDistance passes and is cut by
  // reach below.
  if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance > 0.0f) ||
      !std::isfinite(origin.x + origin.y + origin.z)) {
    return false;
  }
  // An endless ray stops at a distance Bullet's floats still handle.
  const float reach = std::min(maxDistance, 1.0e5f);
  WorldImpl& w = *impl_;
  w.flush();
  w.refreshRayGrid();
  const btVector3 from = toBt(origin);
  // Dividing by len normalises dir: for dir (0, 0, 2) and reach 10 the factor is 5, so the ray
  // ends 10 away.
  const btVector3 to = toBt(origin + dir * (reach / len));
  RayAnswer found;
  // A miss leaves hit untouched, so a reused one still holds its previous result.
  if (!nearestRayHit(w, from, to, options, found)) return false;
  ColliderNode* n = found.node;
  // A caster's hit often names what it named the cast before: its references stand.
  auto keepOrSet = [](auto& ref, auto* target) {
    if (target == nullptr) {
      ref.reset();
    } else if (ref.get() != target) {
      ref = refTo(target);
    }
  };
  keepOrSet(hit.collider, n->collider);
  keepOrSet(hit.rigidbody, n->body != nullptr ? n->body->rb : nullptr);
  keepOrSet(hit.object, n->body != nullptr ? n->body->object : n->object);
  const float f = found.fraction;
  hit.point = fromBt(from.lerp(to, f));
  hit.normal = fromBt(found.normal);
  hit.distance = reach * f;
  return true;
}

void PhysicsWorld::addCollider(Collider& c) { c.node_ = impl_->addCollider(c); }

void PhysicsWorld::removeCollider(Collider& c) {
  if (c.node_ == nullptr) return;
  impl_->removeCollider(c.node_);
  c.node_ = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) {
  // The change is only queued; the node is not rebuilt within this call.
  if (c.node_ != nullptr) impl_->rebuild.push_back(c.node_);
}

void PhysicsWorld::addBody(RigidBody& b) { b.node_ = impl_->addBody(b); }

void PhysicsWorld::removeBody(RigidBody& b) {
  if (b.node_ == nullptr) return;
  BodyNode* n = b.node_;
  b.node_ = nullptr;  // so that ownership no longer finds it
  impl_->removeBody(n);
}

void PhysicsWorld::bodySettingsChanged(RigidBody& b) {
  if (b.node_ != nullptr) impl_->applyBodySettings(b.node_);
}

}  // namespace sky
