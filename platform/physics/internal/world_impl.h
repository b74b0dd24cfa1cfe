#pragma once
// Inside the physics module only: the Bullet objects behind PhysicsWorld, RigidBody and
// Collider. Nothing outside platform/physics/ includes this.

// Deriving from Bullet's box has the compiler build the box's inline plane query here, where
// it reports a false maybe-uninitialized alarm from Bullet's own code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <btBulletDynamicsCommon.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/ray_grid.h"
#include "platform/physics/rigid_body.h"

namespace sky::physics_detail {

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }
inline btTransform toBt(const Vec3& p, const Quat& q) { return btTransform(toBt(q), toBt(p)); }

// Broadphase groups. Pairs are filtered so that only what can report reaches the narrowphase:
// contacts need a dynamic body; triggers need a body on one side; kinematic triggers skip
// static solids. Every object also answers rays (kRay).
enum Group : int {
  kStatic = 1 << 0,
  kDynamic = 1 << 1,
  kKinematic = 1 << 2,
  kTriggerStatic = 1 << 3,
  kTriggerDynamic = 1 << 4,
  kTriggerKinematic = 1 << 5,
  kRay = 1 << 6,
};
int maskFor(int group);
constexpr int kAllSolids = kStatic | kDynamic | kKinematic;
constexpr int kAllTriggers = kTriggerStatic | kTriggerDynamic | kTriggerKinematic;

struct BodyNode;
struct ColliderNode;

// The rotation a basis was built from, to build it again only when the rotation changed: a car
// driving straight keeps its rotation for many steps. Compared bit for bit, so a kept basis is
// exactly the one a new build would give.
struct RotationKept {
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  bool known = false;
  // Sets the basis from q unless it was last built from the same bits.
  void apply(btMatrix3x3& basis, const Quat& q) {
    if (known && math::sameBits(rotation, q)) return;
    basis.setRotation(toBt(q));
    rotation = q;
    known = true;
  }
};

// The user pointer of every Bullet collision object.
struct ObjTag {
  BodyNode* body = nullptr;        // the body it moves with (a body's compound, or its trigger)
  ColliderNode* single = nullptr;  // the collider of a one-shape object; null for a compound
};

// A pose without scale plus the scale that sizes the shape.
struct Placement {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
};

// Every box collider's shape: Bullet's box, with the exact half extents beside it (the node's,
// which the origin test reads). Bullet keeps them less the margin and gives them back a
// rounding off; a ray reads these here, without a trip to the collider's node.
struct BoxPart final : btBoxShape {
  explicit BoxPart(const btVector3& half) : btBoxShape(half), exactHalf(half) {}
  btVector3 exactHalf;
};

struct ColliderNode {
  Collider* collider = nullptr;
  uint32_t id = 0;
  SceneObject* object = nullptr;
  uint64_t seenVersion = ~uint64_t{0};
  bool attached = false;
  BodyNode* body = nullptr;       // owner while attached
  bool inCompound = false;        // a solid part of its body's compound
  // In the watch list. A solid part on its body's own object is not: it moves with the body,
  // and the body's own check of its object picks up a new scale.
  bool watched = false;
  Vec3 builtScale{1.0f};
  // Shape dimensions after scaling (for the ray-origin test).
  Vec3 halfExtents{0.5f};
  float radius = 0.5f;
  float halfSegment = 0.0f;       // capsule: half the distance between the cap centres
  int axis = 1;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> lone;  // static collider or trigger
  // The rotation the lone object's basis was last built from (see RotationKept).
  RotationKept loneRotation;
  // The lone object's offset from its object's origin (the centre turned and scaled), kept
  // while the rotation and scale stay; a new centre rebuilds the node, which forgets it.
  Quat offsetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 offsetScale{1.0f};
  Vec3 offset{0.0f};
  bool offsetKnown = false;
  ObjTag tag;
  btTransform localToBody = btTransform::getIdentity();  // compound child pose
};

// Kinematic bodies read their pose from here at the start of each step.
struct PoseState : btMotionState {
  btTransform pose = btTransform::getIdentity();
  void getWorldTransform(btTransform& out) const override { out = pose; }
  void setWorldTransform(const btTransform&) override {}
};

struct BodyNode {
  // What the step's sync reads of every body comes first, the kinematic pose within it.
  SceneObject* object = nullptr;
  uint64_t seenVersion = ~uint64_t{0};
  bool kinematic = false;
  bool massDirty = true;
  // The object's scale its own solid parts were last checked against (not a number: check).
  Vec3 checkedScale{1.0f};
  RotationKept poseRotation;  // what motion.pose's basis was last built from
  // Out of Bullet's world (see WorldImpl::belongsInWorld) a kinematic body keeps the last
  // step's move as its interpolation and world transforms, and the velocities are derived
  // from them when asked, as Bullet derives them every step for the bodies in its world.
  float kinematicStep = 0.0f;
  PoseState motion;
  RigidBody* rb = nullptr;
  // Declared before the body, so that its shape outlives it.
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  uint32_t id = 0;
  ObjTag tag;
  std::vector<ColliderNode*> parts;  // colliders attached to this body (solid and trigger)
  bool outOfWorld() const { return body->getBroadphaseHandle() == nullptr; }
  btVector3 linearVelocity() const;
  btVector3 angularVelocity() const;
};

struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Both ids in one number, the lower in the high half: pairs sort by it.
inline uint64_t pairKey(uint32_t lo, uint32_t hi) { return (uint64_t{lo} << 32) | hi; }

// One touching pair of a step, lo.id < hi.id.
struct Pair {
  ColliderNode* lo = nullptr;
  ColliderNode* hi = nullptr;
  uint64_t key = 0;  // pairKey of the two ids, kept so that sorting reads no node
  bool trigger = false;
  Vec3 point{0.0f};
  Vec3 normalOnLo{0.0f};  // points from hi towards lo
};

// A contact point of a step as collected, before one point per pair is kept; the point's
// position and normal are read only for the one kept.
struct Touch {
  uint64_t key = 0;
  ColliderNode* lo = nullptr;
  ColliderNode* hi = nullptr;
  const btManifoldPoint* point = nullptr;
  float depth = 0.0f;
  bool trigger = false;
  bool swapped = false;  // lo is Bullet's body 1, so its normal is turned around
};

// A callback to send, with both sides kept alive until it is sent.
struct Side {
  std::shared_ptr<SceneObject> colliderObject;
  // The body's object when it is not the collider's own; null otherwise (or without a body).
  std::shared_ptr<SceneObject> bodyObject;
  Collider* collider = nullptr;
  RigidBody* body = nullptr;
};
enum class EventKind { ContactBegin, ContactEnd, TriggerBegin, TriggerStep, TriggerEnd };
struct Event {
  EventKind kind = EventKind::ContactBegin;
  Side lo, hi;
  Vec3 point{0.0f};
  Vec3 normalOnLo{0.0f};
};

struct WorldImpl {
  WorldImpl();
  ~WorldImpl();
  WorldImpl(const WorldImpl&) = delete;
  WorldImpl& operator=(const WorldImpl&) = delete;

  PairFilter filter;  // outlives the pair cache that points at it
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  // What rays look through: statics filed as they join, move or leave; the bodies and their
  // triggers refiled before the first ray after anything moved them.
  RayGrid rays;
  // Inline: every ray asks, and only the first after a step or a change finds work.
  void refreshRayGrid() {
    if (rays.movingStale || rays.movingListStale) refileRayGrid();
  }
  void refileRayGrid();

  uint32_t nextId = 1;
  std::vector<std::unique_ptr<ColliderNode>> colliders;  // in the order they joined
  std::vector<std::unique_ptr<BodyNode>> bodies;
  std::vector<ColliderNode*> rebuild;  // shape or ownership to redo before the next use
  bool ownershipDirty = false;
  bool massDirty = false;  // some body's mass or inertia needs recomputing

  // The attached colliders, in the order they joined. The objects carrying them tell us when
  // they move (PoseWatch), so a step looks only at those, in this order; after the list
  // changed, the first step looks at every entry once.
  struct Watch {
    SceneObject* object;
    uint64_t seen;
    ColliderNode* node;
  };
  std::vector<Watch> watch;
  bool watchDirty = true;
  // Each watched object has a watcher of its own, so a move finds its record without a look-up.
  struct Watched final : PoseWatch {
    Watched(WorldImpl& w, SceneObject& o) : world(w), object(o) {}
    WorldImpl& world;
    SceneObject& object;
    int colliders = 0;             // attached colliders on the object
    bool moved = false;            // in `moved` since the last step
    std::vector<uint32_t> entries; // its places in `watch`
    void poseMoved(SceneObject& obj) override;
  };
  std::unordered_map<SceneObject*, std::unique_ptr<Watched>> watched;
  std::vector<Watched*> moved;
  std::vector<uint32_t> dueEntries;  // scratch of the step
  // The bodies by kind, in the order of `bodies`, redone when one joins, leaves, changes kind
  // or moves into or out of Bullet's world.
  std::vector<BodyNode*> dynamicBodies;
  std::vector<BodyNode*> outside;    // kinematic bodies out of Bullet's world
  bool bodyListsStale = true;
  void refreshBodyLists();
  void startWatching(SceneObject* obj);
  void stopWatching(SceneObject* obj);
  void rebuildWatch();
  void syncWatched(Watch& w);

  std::vector<Pair> current, previous;  // sorted by key
  std::vector<Touch> touches;           // scratch of collectPairs
  std::vector<Event> pendingEnds;       // from colliders that left the world
  std::vector<Event> events;            // scratch, reused every step
  std::vector<uint32_t> begins, steps;  // scratch of buildEvents: places in `current`

  // Membership.
  ColliderNode* addCollider(Collider& c);
  void removeCollider(ColliderNode* n);
  BodyNode* addBody(RigidBody& rb);
  void removeBody(BodyNode* b);
  void attach(ColliderNode* n);
  void detach(ColliderNode* n);
  void applyBodySettings(BodyNode* b);
  void updateMass(BodyNode* b);
  // A body with one centred solid part uses that shape directly, sparing the compound.
  void refreshShape(BodyNode* b);
  // A kinematic body without solid parts touches nothing itself (its triggers are objects of
  // their own): it stays out of Bullet's world, sparing the broadphase a box moved every step.
  bool belongsInWorld(const BodyNode* b) const;
  void place(BodyNode* b);
  // Moves a lone object (static collider or trigger) to a world placement.
  void placeLone(ColliderNode* n, const Placement& p);
  void updateBodyAabb(BodyNode* b);
  void markMassDirty(BodyNode* b) {
    b->massDirty = true;
    massDirty = true;
  }
  // Applies pending rebuilds and ownership changes. Inline: the rays ask before every cast and
  // almost never find any.
  void flush() {
    if (ownershipDirty || massDirty || !rebuild.empty()) applyPending();
  }
  void applyPending();
  BodyNode* resolveOwner(const ColliderNode* n) const;

  // Placement of a collider in the world (lone) or in its body's frame (compound child).
  Placement worldPlacement(const ColliderNode* n) const;
  // worldPlacement of a lone object, with its offset kept from the last call.
  Placement lonePlacement(ColliderNode* n);
  Placement bodyPlacement(const ColliderNode* n) const;
  void buildShape(ColliderNode* n, const Vec3& scale);
  bool contains(const ColliderNode* n, const btVector3& worldPoint) const;
  btTransform colliderWorldTransform(const ColliderNode* n) const;

  // The step.
  void syncBeforeStep(float dt);
  void writeBack();
  void collectPairs();
  void buildEvents();
  void deliver(std::vector<Event>& list);
  void endPairsOf(ColliderNode* n);
  void fillSide(Side& s, const ColliderNode* n) const;
  void addEvent(std::vector<Event>& list, EventKind kind, const Pair& p) const;
  ColliderNode* partOf(const btCollisionObject* obj, int childIndex) const;
};

}  // namespace sky::physics_detail
