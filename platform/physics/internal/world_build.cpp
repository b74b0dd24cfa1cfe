// Joining and leaving the Bullet world, shapes and ownership.
#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/physics/internal/world_impl.h"

namespace sky::physics_detail {

namespace {
// Floor for half extents and radii, so a collider scaled to zero on an axis still gets a shape
// with some volume.
constexpr float kMinExtent = 1e-3f;
constexpr float kFallbackInertia = 0.1f;  // a 1 m ball, per kg, for a body without solid parts

Vec3 absScale(const Vec3& s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
}  // namespace

// The groups an object of this group accepts. A pair needs the consent of both sides, so leaving a
// group out of one mask is enough to stop it: kStatic lacks kKinematic, and the two never pair.
// Each mask includes kRay, without which the grid's walk would pass the object over.
int maskFor(int group) {
  switch (group) {
    case kStatic: return kDynamic | kTriggerDynamic | kRay;
    case kDynamic: return kAllSolids | kAllTriggers | kRay;
    case kKinematic: return kDynamic | kAllTriggers | kRay;
    case kTriggerStatic: return kDynamic | kKinematic | kTriggerDynamic | kTriggerKinematic | kRay;
    case kTriggerDynamic: return kAllSolids | kAllTriggers | kRay;
    case kTriggerKinematic: return kDynamic | kKinematic | kAllTriggers | kRay;
    default: return kRay;
  }
}

// Runs for each new broadphase overlap. The group test comes first because it is cheap and settles
// many pairs without touching the objects; the tags are read only when both sides could belong to
// a body.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if ((a->m_collisionFilterGroup & b->m_collisionFilterMask) == 0 ||
      (b->m_collisionFilterGroup & a->m_collisionFilterMask) == 0) {
    return false;
  }
  // Only the parts of a body share it, and a static collider has none: no need to look.
  if (((a->m_collisionFilterGroup | b->m_collisionFilterGroup) & (kStatic | kTriggerStatic)) != 0) {
    return true;
  }
  // The user pointers are the tags set in addBody and attach. An object without a tag, or whose
  // tag names no body, pairs freely.
  const auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
  const auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
  const auto* ta = static_cast<const ObjTag*>(oa->getUserPointer());
  const auto* tb = static_cast<const ObjTag*>(ob->getUserPointer());
  // Parts of one body never pair with each other.
  return ta == nullptr || tb == nullptr || ta->body == nullptr || ta->body != tb->body;
}

WorldImpl::WorldImpl() {
  // Small pools: a city needs a few dozen manifolds, and the defaults cost 4 MB.
  btDefaultCollisionConstructionInfo info;
  // When a pool is full Bullet allocates from the heap instead, so these sizes limit memory and
  // not the number of contacts.
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  // Each piece keeps plain pointers to the ones handed to it, so these must outlive the world
  // built from them.
  config = std::make_unique<btDefaultCollisionConfiguration>(info);
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(),
                                                    solver.get(), config.get());
  // Statics settle in the broadphase; whoever moves one updates its box.
  world->setForceUpdateAllAabbs(false);
  world->setGravity(btVector3(0.0f, -9.81f, 0.0f));
  broadphase->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

// Colliders go first, because detach still reaches into the body that holds the part. Bodies then
// leave Bullet's world before their nodes are freed. Clearing node_ on the components keeps them
// from pointing at freed nodes.
WorldImpl::~WorldImpl() {
  for (auto& c : colliders) {
    if (c->collider != nullptr) c->collider->node_ = nullptr;
    detach(c.get());
  }
  for (auto& b : bodies) {
    if (b->body && b->body->getBroadphaseHandle() != nullptr) world->removeRigidBody(b->body.get());
    if (b->rb != nullptr) b->rb->node_ = nullptr;
  }
  bodies.clear();
  colliders.clear();
}

// Only creates the node and queues it; the shape and the Bullet object are made by attach at the
// next applyPending. Ids rise with each node, and both the joining order and ties between ray hits
// rely on that.
ColliderNode* WorldImpl::addCollider(Collider& c) {
  auto node = std::make_unique<ColliderNode>();
  node->collider = &c;
  node->id = nextId++;
  node->object = &c.object();
  ColliderNode* raw = node.get();
  colliders.push_back(std::move(node));
  rebuild.push_back(raw);
  return raw;
}

// The node is freed at the end, so it must first leave its pairs, Bullet's world and the rebuild
// queue, where its pointer would otherwise dangle. The node has to belong to this world: the
// search result is used unchecked.
void WorldImpl::removeCollider(ColliderNode* n) {
  endPairsOf(n);
  detach(n);
  rebuild.erase(std::remove(rebuild.begin(), rebuild.end(), n), rebuild.end());
  colliders.erase(std::find_if(colliders.begin(), colliders.end(),
                               [n](const auto& p) { return p.get() == n; }));
}

BodyNode* WorldImpl::addBody(RigidBody& rb) {
  auto node = std::make_unique<BodyNode>();
  node->rb = &rb;
  node->id = nextId++;
  node->object = &rb.object();
  node->tag.body = node.get();
  node->compound = std::make_unique<btCompoundShape>(false);
  const Vec3 p = node->object->position();
  const Quat q = node->object->rotation();
  node->seenVersion = node->object->poseVersion();
  // Set before the body is built, because btRigidBody's constructor reads its starting pose from
  // the motion state. The zero mass below is provisional; applyBodySettings puts in the real one.
  node->motion.pose = toBt(p, q);
  btRigidBody::btRigidBodyConstructionInfo info(0.0f, &node->motion, node->compound.get());
  info.m_friction = 0.5f;
  node->body = std::make_unique<btRigidBody>(info);
  node->body->setUserPointer(&node->tag);
  node->body->setActivationState(DISABLE_DEACTIVATION);
  BodyNode* raw = node.get();
  bodies.push_back(std::move(node));
  bodyListsStale = true;
  applyBodySettings(raw);
  // Velocities live in the component while no node exists: removeBody stores them there and they
  // are picked up again here.
  raw->body->setLinearVelocity(toBt(rb.velocity_));
  raw->body->setAngularVelocity(toBt(rb.angularVelocity_));
  // Colliders on this object or below it may now belong to this body; applyPending works out their
  // owners again.
  ownershipDirty = true;
  return raw;
}

void WorldImpl::removeBody(BodyNode* b) {
  // Its pairs end with it; its parts become static (or join a body above) at the next flush
  // and may begin new pairs from there.
  std::vector<ColliderNode*> parts = b->parts;
  // Loops over the copy, because detach erases each part from b->parts.
  for (ColliderNode* n : parts) {
    endPairsOf(n);
    detach(n);
    rebuild.push_back(n);
  }
  if (b->rb != nullptr) {
    b->rb->velocity_ = fromBt(b->linearVelocity());
    b->rb->angularVelocity_ = fromBt(b->angularVelocity());
  }
  // A kinematic body may be out already: it leaves as soon as detach takes its last solid part.
  if (b->body->getBroadphaseHandle() != nullptr) world->removeRigidBody(b->body.get());
  ownershipDirty = true;
  bodies.erase(std::find_if(bodies.begin(), bodies.end(),
                            [b](const auto& p) { return p.get() == b; }));
  bodyListsStale = true;
  rays.movingListStale = true;
}

// Takes the body out of Bullet's world, changes it and lets place() put it back. The removal
// matters: place() does nothing for a body already where it belongs, so a switch between kinematic
// and dynamic would otherwise keep the old collision group.
void WorldImpl::applyBodySettings(BodyNode* b) {
  rays.movingListStale = true;  // out of Bullet's world for a moment, perhaps for good
  if (b->body->getBroadphaseHandle() != nullptr) world->removeRigidBody(b->body.get());
  const bool kinematicChanged = b->kinematic != b->rb->isKinematic();
  b->kinematic = b->rb->isKinematic();
  bodyListsStale = true;
  int flags = b->body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (b->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b->body->setCollisionFlags(flags);
  if (b->kinematic) {
    // The motion state carries the pose from now on.
    b->motion.pose = b->body->getWorldTransform();
    b->poseRotation.known = false;
    // Bullet reads the pose from the motion state at once here, so motion.pose has to hold the
    // current transform first or the body would jump to an old one.
    b->body->setMotionState(&b->motion);
  } else {
    // Without a motion state Bullet has nowhere to write the pose after a step; it stays in the
    // body's own world transform.
    b->body->setMotionState(nullptr);
  }
  int bodyFlags = b->body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
  // Without this flag Bullet would give the body the world's gravity again when place() adds it.
  if (!b->rb->useGravity() || b->kinematic) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
  b->body->setFlags(bodyFlags);
  b->massDirty = true;
  updateMass(b);
  // Bullet turns this acceleration into a force using the body's mass, which is why updateMass
  // comes first.
  b->body->setGravity((bodyFlags & BT_DISABLE_WORLD_GRAVITY) != 0 ? btVector3(0, 0, 0)
                                                                   : world->getGravity());
  place(b);
  if (kinematicChanged) {
    // Its triggers change group with it.
    for (ColliderNode* n : b->parts) {
      // Solid parts sit in the compound and follow the body's group. Triggers have a group of
      // their own, which attach chooses when it rebuilds them.
      if (!n->inCompound) rebuild.push_back(n);
    }
  }
}

// Does nothing unless the body's mass is marked dirty, so it can be called for every body at
// little cost.
void WorldImpl::updateMass(BodyNode* b) {
  if (!b->massDirty) return;
  b->massDirty = false;
  if (b->kinematic) {
    b->body->setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    const float m = b->rb->mass();
    // Used as it stands when there are no solid parts: a 50 kg body gets 5 on each axis. Otherwise
    // the compound replaces it with an inertia that Bullet estimates from the bounding box of all
    // parts.
    btVector3 inertia(kFallbackInertia * m, kFallbackInertia * m, kFallbackInertia * m);
    if (b->compound->getNumChildShapes() > 0) b->compound->calculateLocalInertia(m, inertia);
    b->body->setMassProps(m, inertia);
  }
  // Bullet marks a massless body static; ours are kinematic or dynamic.
  b->body->setCollisionFlags(b->body->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
  // setMassProps changes only the local inertia; this brings the world-space tensor in line with
  // it.
  b->body->updateInertiaTensor();
}

// Climbs from the collider's own object to the root and returns the first body found, so the
// nearest one wins. Components without a node are passed over. Null means the collider stands
// alone as a fixed object.
BodyNode* WorldImpl::resolveOwner(const ColliderNode* n) const {
  for (const SceneObject* o = n->object; o != nullptr; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* rb = dynamic_cast<RigidBody*>(c.get());
      if (rb != nullptr && rb->node_ != nullptr) return rb->node_;
    }
  }
  return nullptr;
}

Placement WorldImpl::worldPlacement(const ColliderNode* n) const {
  // Worked out in locals and stored once: reading back a half-written result stalls.
  const Quat rotation = n->object->rotation();
  const Vec3 scale = n->object->lossyScale();
  const Vec3 position = n->object->position() + rotation * (scale * n->collider->center());
  return Placement{position, rotation, scale};
}

// Keeps the rotated, scaled centre offset between calls, so an object that only slides costs one
// addition. The centre itself is not compared: attach clears offsetKnown, so a changed centre
// takes effect through a rebuild.
Placement WorldImpl::lonePlacement(ColliderNode* n) {
  const Quat rotation = n->object->rotation();
  const Vec3 scale = n->object->lossyScale();
  // Bit for bit: the offset worked out again from the same values would be the same.
  if (!n->offsetKnown || !math::sameBits(rotation, n->offsetRotation) || !math::sameBits(scale, n->offsetScale)) {
    n->offset = rotation * (scale * n->collider->center());
    n->offsetRotation = rotation;
    n->offsetScale = scale;
    n->offsetKnown = true;
  }
  return Placement{n->object->position() + n->offset, rotation, scale};
}

namespace {
// Applies the local transforms from just below `top` down to `o`, outermost first.
void compose(const SceneObject* o, const SceneObject* top, Placement& p) {
  // Stops at `top` without applying it, because the result is wanted in that object's frame. A
  // collider on the body's own object therefore adds nothing here.
  if (o == nullptr || o == top) return;
  compose(o->parent(), top, p);
  // Uses the rotation and scale gathered from the parents, so it must come before this object's
  // own are multiplied in.
  p.position += p.rotation * (p.scale * o->localPosition());
  p.rotation = p.rotation * o->localRotation();
  p.scale *= o->localScale();
}
}  // namespace

Placement WorldImpl::bodyPlacement(const ColliderNode* n) const {
  // Composed from local transforms, so a moving body does not perturb its parts' offsets.
  Placement p;
  // Bullet transforms carry no scale, so the body's scale goes into offsets and shape sizes. With
  // body scale 2, an unrotated child at (1, 0, 0) with scale 1 and centre (0, 0.5, 0) lands at (2,
  // 1, 0).
  p.scale = n->body->object->lossyScale();
  compose(n->object, n->body->object, p);
  p.position += p.rotation * (p.scale * n->collider->center());
  return p;
}

// Makes the Bullet shape and records the scaled sizes that contains() tests against. Call it only
// while detached: it replaces n->shape, to which the compound or lone object holds a plain
// pointer. Negative scales and sizes count by their absolute value.
void WorldImpl::buildShape(ColliderNode* n, const Vec3& scale) {
  const Vec3 s = absScale(scale);
  n->builtScale = scale;
  switch (n->collider->kind()) {
    case ShapeKind::Box: {
      const Vec3 size = static_cast<const BoxCollider*>(n->collider)->size();
      // Size 2 at scale 3 gives a half extent of 3; size 0 gives 0.001.
      n->halfExtents = {std::max(kMinExtent, std::fabs(size.x) * s.x * 0.5f),
                        std::max(kMinExtent, std::fabs(size.y) * s.y * 0.5f),
                        std::max(kMinExtent, std::fabs(size.z) * s.z * 0.5f)};
      auto box = std::make_unique<BoxPart>(toBt(n->halfExtents));
      // The margin sits inside the box; thin boxes need a thinner one.
      const float smallest = std::min({n->halfExtents.x, n->halfExtents.y, n->halfExtents.z});
      // A smallest half extent of 0.05 gives a margin of 0.025; from 0.08 upwards it stays at
      // 0.04.
      box->setMargin(std::min(0.04f, smallest * 0.5f));
      n->shape = std::move(box);
      break;
    }
    case ShapeKind::Sphere: {
      const float r = static_cast<const SphereCollider*>(n->collider)->radius();
      // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1, 2, 1)
      // becomes 1.
      n->radius = std::max(kMinExtent, std::fabs(r) * std::max({s.x, s.y, s.z}));
      n->shape = std::make_unique<btSphereShape>(n->radius);
      break;
    }
    case ShapeKind::Capsule: {
      const auto* cap = static_cast<const CapsuleCollider*>(n->collider);
      // Clamped because contains() uses it as a vector index.
      n->axis = std::clamp(cap->direction(), 0, 2);
      const float along = n->axis == 0 ? s.x : n->axis == 1 ? s.y : s.z;
      const float across = n->axis == 0 ? std::max(s.y, s.z)
                           : n->axis == 1 ? std::max(s.x, s.z)
                                          : std::max(s.x, s.y);
      n->radius = std::max(kMinExtent, std::fabs(cap->radius()) * across);
      // The height includes both round ends, while Bullet wants the distance between their
      // centres. Radius 0.5 and height 2 give a segment of 1; height 0.6 is raised to 1, which
      // leaves a segment of 0, a sphere.
      const float height = std::max(std::fabs(cap->height()) * along, 2.0f * n->radius);
      n->halfSegment = height * 0.5f - n->radius;
      const float seg = 2.0f * n->halfSegment;
      if (n->axis == 0) {
        n->shape = std::make_unique<btCapsuleShapeX>(n->radius, seg);
      } else if (n->axis == 1) {
        n->shape = std::make_unique<btCapsuleShape>(n->radius, seg);
      } else {
        n->shape = std::make_unique<btCapsuleShapeZ>(n->radius, seg);
      }
      break;
    }
  }
  // Leads from a shape back to its collider: refreshShape and the ray search both read it.
  n->shape->setUserPointer(n);
}

// Puts a detached collider into Bullet's world in one of two ways. A solid with a body above it
// becomes a child of that body's compound; a trigger, or a solid without a body, gets a collision
// object of its own. Does nothing if already attached.
void WorldImpl::attach(ColliderNode* n) {
  // An object marked for destruction has left the world already.
  if (n->attached || n->object->destroyPending()) return;
  n->body = resolveOwner(n);
  n->seenVersion = n->object->poseVersion();
  const bool trigger = n->collider->isTrigger();
  // Filled in before anything joins the world, because the pair filter reads the tag as soon as
  // overlaps are found.
  n->tag = ObjTag{n->body, n};
  if (n->body != nullptr && !trigger) {
    const Placement p = bodyPlacement(n);
    buildShape(n, p.scale);
    n->localToBody = toBt(p.position, p.rotation);
    // The compound keeps a plain pointer to the shape, so detach must take the child out before
    // the shape is freed.
    n->body->compound->addChildShape(n->localToBody, n->shape.get());
    n->inCompound = true;
    markMassDirty(n->body);
    refreshShape(n->body);
    updateBodyAabb(n->body);
  } else {
    const Placement p = worldPlacement(n);
    buildShape(n, p.scale);
    n->lone = std::make_unique<btCollisionObject>();
    n->lone->setCollisionShape(n->shape.get());
    n->loneRotation.known = false;
    n->offsetKnown = false;
    placeLone(n, p);
    n->lone->setUserPointer(&n->tag);
    // With this flag overlaps are still found, but nothing is pushed away.
    int flags = trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    int group = trigger ? kTriggerStatic : kStatic;
    if (n->body != nullptr) {
      // A trigger carried by a body: moved by us each step, always awake.
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      group = n->body->kinematic ? kTriggerKinematic : kTriggerDynamic;
      n->lone->setActivationState(DISABLE_DEACTIVATION);
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      // Asleep: its box is only recomputed when it moves.
      n->lone->setActivationState(ISLAND_SLEEPING);
    }
    n->lone->setCollisionFlags(flags);
    world->addCollisionObject(n->lone.get(), group, maskFor(group));
    n->inCompound = false;
  }
  if (n->body != nullptr) n->body->parts.push_back(n);
  if (n->body == nullptr) {
    // Has to follow addCollisionObject: the grid files by broadphase bounds and skips an object
    // that has no handle yet.
    rays.insertFixed(n->lone.get());
  } else {
    rays.movingListStale = true;
  }
  (void)n->object->position();  // clean, so the next move bumps the version
  n->seenVersion = n->object->poseVersion();
  n->attached = true;
  watchDirty = true;
  // A solid part on the body's own object moves only along with the body. Parts on child objects
  // can shift against it, and lone objects must be moved by us, so both need watching.
  n->watched = !(n->inCompound && n->object == n->body->object);
  if (n->watched) {
    startWatching(n->object);
  } else {
    n->body->checkedScale = Vec3{std::nanf("")};  // the body's next move checks this part too
  }
}

// Chooses between the compound and its only child. A single part with no offset, such as a centred
// box on the body's own object, is used directly, which spares Bullet the compound. The comparison
// is exact, so the smallest offset keeps the compound.
void WorldImpl::refreshShape(BodyNode* b) {
  btCollisionShape* want = b->compound.get();
  if (b->compound->getNumChildShapes() == 1) {
    const auto* only = static_cast<const ColliderNode*>(b->compound->getChildShape(0)->getUserPointer());
    if (only != nullptr && only->localToBody == btTransform::getIdentity()) want = only->shape.get();
  }
  if (b->body->getCollisionShape() != want) {
    rays.movingListStale = true;
    const bool inWorld = b->body->getBroadphaseHandle() != nullptr;
    // Bullet's cached pairs were made for the old shape; leaving and rejoining the world discards
    // them.
    if (inWorld) world->removeRigidBody(b->body.get());
    b->body->setCollisionShape(want);
    if (inWorld) {
      const int group = b->kinematic ? kKinematic : kDynamic;
      world->addRigidBody(b->body.get(), group, maskFor(group));
      b->body->setActivationState(DISABLE_DEACTIVATION);
    }
  }
  // The last solid part may have gone or the first arrived, which decides whether a kinematic body
  // belongs in the world.
  place(b);
}

// A dynamic body moves under gravity and velocity even without a shape. A kinematic one without
// solid parts has nothing to collide with and stays out.
bool WorldImpl::belongsInWorld(const BodyNode* b) const {
  return !b->kinematic || b->compound->getNumChildShapes() > 0;
}

void WorldImpl::place(BodyNode* b) {
  const bool inWorld = b->body->getBroadphaseHandle() != nullptr;
  if (inWorld == belongsInWorld(b)) return;
  rays.movingListStale = true;
  bodyListsStale = true;
  if (inWorld) {
    world->removeRigidBody(b->body.get());
    return;
  }
  if (b->kinematicStep > 0.0f) {
    // From here Bullet derives the velocities itself, from the pose it has.
    b->body->setLinearVelocity(b->linearVelocity());
    b->body->setAngularVelocity(b->angularVelocity());
    // Bullet works out a kinematic body's velocity from the difference between this transform and
    // the current one. Making them equal keeps old motion out of the first step.
    b->body->setInterpolationWorldTransform(b->body->getWorldTransform());
  }
  b->kinematicStep = 0.0f;
  const int group = b->kinematic ? kKinematic : kDynamic;
  world->addRigidBody(b->body.get(), group, maskFor(group));
  b->body->setActivationState(DISABLE_DEACTIVATION);
}

void WorldImpl::updateBodyAabb(BodyNode* b) {
  if (b->body->getBroadphaseHandle() != nullptr) world->updateSingleAabb(b->body.get());
}

// Undoes attach and may be called on a collider that is not attached. The grid and Bullet let go
// of the object and shape first, and only then are they freed; n->body is cleared after its last
// use.
void WorldImpl::detach(ColliderNode* n) {
  if (!n->attached) return;
  if (n->body == nullptr) {
    // The grid finds the entry by the object's address, so this comes before n->lone is reset.
    rays.eraseFixed(n->lone.get());
  } else {
    rays.movingListStale = true;
  }
  if (n->inCompound) {
    n->body->compound->removeChildShape(n->shape.get());
    markMassDirty(n->body);
    refreshShape(n->body);  // before the shape goes: the body may be using it directly
    updateBodyAabb(n->body);
  } else if (n->lone) {
    world->removeCollisionObject(n->lone.get());
    n->lone.reset();
  }
  if (n->body != nullptr) {
    auto& parts = n->body->parts;
    parts.erase(std::remove(parts.begin(), parts.end(), n), parts.end());
  }
  n->shape.reset();
  n->body = nullptr;
  n->inCompound = false;
  n->attached = false;
  watchDirty = true;
  if (n->watched) stopWatching(n->object);
  n->watched = false;
}

void WorldImpl::startWatching(SceneObject* obj) {
  std::unique_ptr<Watched>& info = watched[obj];
  if (!info) info = std::make_unique<Watched>(*this, *obj);
  // Colliders on the same object share one Watched: the first sets the pose watch and the last to
  // leave removes it.
  if (info->colliders++ == 0) obj->setPoseWatch(info.get());
}

void WorldImpl::stopWatching(SceneObject* obj) {
  const auto it = watched.find(obj);
  if (it == watched.end()) return;
  Watched* info = it->second.get();
  if (--info->colliders > 0) return;
  if (obj->poseWatch() == info) obj->setPoseWatch(nullptr);
  // A moved entry is still queued by plain pointer, which would dangle once the map frees it
  // below.
  if (info->moved) moved.erase(std::find(moved.begin(), moved.end(), info));
  watched.erase(it);
}

void WorldImpl::Watched::poseMoved(SceneObject&) {
  // The flag keeps each object in the queue at most once, however often it moves, and stopWatching
  // relies on that when it erases a single entry.
  if (moved) return;
  moved = true;
  world.moved.push_back(this);
}

void WorldImpl::rebuildWatch() {
  watchDirty = false;
  watch.clear();
  for (auto& [obj, info] : watched) {
    info->entries.clear();
    // Flags and queue are reset together. A flag left set with no queue entry would make poseMoved
    // ignore the object from then on.
    info->moved = false;
  }
  moved.clear();
  for (auto& cp : colliders) {
    if (!cp->attached || !cp->watched) continue;
    watched.at(cp->object)->entries.push_back(static_cast<uint32_t>(watch.size()));
    watch.push_back(Watch{cp->object, cp->seenVersion, cp.get()});
  }
}

// The steps feed each other: new owners queue rebuilds, and rebuilds change compounds and so
// masses. Masses come last, so a body that gains several parts has its inertia worked out once.
void WorldImpl::applyPending() {
  if (ownershipDirty) {
    ownershipDirty = false;
    for (auto& c : colliders) {
      if (c->object->destroyPending()) continue;
      // A collider whose nearest body has changed must be rebuilt, as its offset, group and kind
      // of Bullet object all depend on the owner.
      if (!c->attached || resolveOwner(c.get()) != c->body) rebuild.push_back(c.get());
    }
  }
  if (!rebuild.empty()) {
    std::vector<ColliderNode*> list;
    list.swap(rebuild);
    // Each at most once, in joining order.
    std::sort(list.begin(), list.end(),
              [](const ColliderNode* a, const ColliderNode* b) { return a->id < b->id; });
    // A new collider can be queued twice, by addCollider and by the ownership pass above. Sorting
    // by id puts the copies side by side, which std::unique needs.
    list.erase(std::unique(list.begin(), list.end()), list.end());
    for (ColliderNode* n : list) {
      detach(n);
      attach(n);
    }
  }
  if (massDirty) {
    massDirty = false;
    for (auto& b : bodies) updateMass(b.get());
  }
}

// Needs an attached collider. A compound part has no collision object of its own, so its pose
// comes from the body and the stored offset.
btTransform WorldImpl::colliderWorldTransform(const ColliderNode* n) const {
  if (n->inCompound) return n->body->body->getWorldTransform() * n->localToBody;
  return n->lone->getWorldTransform();
}

// Tests in the collider's own frame against the sizes buildShape stored, which already include the
// scale. A point exactly on the surface counts as inside.
bool WorldImpl::contains(const ColliderNode* n, const btVector3& worldPoint) const {
  const btVector3 l = colliderWorldTransform(n).invXform(worldPoint);
  switch (n->collider->kind()) {
    case ShapeKind::Box:
      return std::fabs(l.x()) <= n->halfExtents.x && std::fabs(l.y()) <= n->halfExtents.y &&
             std::fabs(l.z()) <= n->halfExtents.z;
    case ShapeKind::Sphere: return l.length2() <= n->radius * n->radius;
    case ShapeKind::Capsule: {
      btVector3 onAxis(0, 0, 0);
      // The nearest point on the capsule's segment. With half segment and radius 0.5 along y,
      // (0.3, 0.8, 0) clamps to 0.5 and gives 0.09 + 0.09 = 0.18, under 0.25 and so inside; (0,
      // 1.1, 0) gives 0.36 and is outside.
      const float t = std::clamp(l[n->axis], -n->halfSegment, n->halfSegment);
      onAxis[n->axis] = t;
      return (l - onAxis).length2() <= n->radius * n->radius;
    }
  }
  return false;
}

}  // namespace sky::physics_detail
