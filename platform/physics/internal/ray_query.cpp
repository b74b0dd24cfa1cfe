#include "platform/physics/internal/ray_query.h"

#include <utility>

#include "platform/core/scene_object.h"

namespace sky::physics_detail {

bool rayMeetsBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                 const btVector3& to, float& fraction, btVector3& normal) {
  const btMatrix3x3& basis = pose.getBasis();
  const btVector3 o = pose.invXform(from);
  const btVector3 d = (to - from) * basis;  // the ray in the box's axes
  float tNear = 0.0f, tFar = 1.0f;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0.0f) {
      // Parallel to this pair of faces: between them or a miss. A ray running in a face's
      // plane misses, as the broadphase's bounds (tight for a box that never moved) say too.
      if (!(o[i] > -half[i] && o[i] < half[i])) return false;
      continue;
    }
    float t0 = (-half[i] - o[i]) / d[i];
    float t1 = (half[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
    }
    if (t1 < tFar) tFar = t1;
    if (tNear > tFar) return false;
  }
  // No face ahead to enter by: the ray starts inside the box (or on it).
  if (axis < 0) return false;
  fraction = tNear;
  normal = basis.getColumn(axis) * (d[axis] > 0.0f ? -1.0f : 1.0f);
  return true;
}

namespace {

struct Search {
  const WorldImpl& world;
  btVector3 from, to;
  const RaycastOptions& options;
  RayAnswer& best;

  // `originOutside`: the caller's own test already refuses a ray that starts in the shape.
  void consider(ColliderNode* n, float fraction, const btVector3& normal, bool originOutside) {
    if (n == nullptr) return;
    // Ties go to the older collider, so the answer does not hang on the order of the candidates.
    if (fraction > best.fraction) return;
    if (fraction == best.fraction && (best.node == nullptr || n->id > best.node->id)) return;
    if (n->object->destroyPending()) return;
    if (options.ignoreBody != nullptr && n->body != nullptr && n->body->rb == options.ignoreBody) return;
    if (!options.hitTriggers && n->collider->isTrigger()) return;
    if (!originOutside && world.contains(n, from)) return;
    best.node = n;
    best.fraction = fraction;
    best.normal = normal;
  }

  // Every box in the world is a collider's BoxPart.
  void box(const btCollisionShape* shape, const btTransform& pose) {
    float f = 1.0f;
    btVector3 normal;
    // The exact extents, as the origin test uses them. The slab test meets no box from inside
    // or on it, with the pose the origin test would rebuild (equal but for the signs of zeros,
    // which its absolute values ignore).
    if (rayMeetsBox(pose, static_cast<const BoxPart*>(shape)->exactHalf, from, to, f, normal)) {
      consider(static_cast<ColliderNode*>(shape->getUserPointer()), f, normal, true);
    }
  }

  // Spheres and capsules (and any compound holding one) take Bullet's own cast.
  struct Fallback : btCollisionWorld::RayResultCallback {
    Search& search;
    const btCollisionObject* object;
    Fallback(Search& s, const btCollisionObject* o) : search(s), object(o) {
      m_closestHitFraction = s.best.fraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      const int child = r.m_localShapeInfo != nullptr ? r.m_localShapeInfo->m_triangleIndex : -1;
      const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                        : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      search.consider(search.world.partOf(object, child), r.m_hitFraction,
                      n.length2() > 0.0f ? n.normalized() : n, false);
      m_closestHitFraction = search.best.fraction;
      return m_closestHitFraction;
    }
  };

  void object(const btCollisionObject* obj) {
    const btCollisionShape* shape = obj->getCollisionShape();
    const btTransform& pose = obj->getWorldTransform();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      box(shape, pose);
      return;
    }
    if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
      const auto* cs = static_cast<const btCompoundShape*>(shape);
      bool allBoxes = true;
      for (int i = 0; i < cs->getNumChildShapes() && allBoxes; ++i) {
        allBoxes = cs->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
      }
      if (allBoxes) {
        for (int i = 0; i < cs->getNumChildShapes(); ++i) {
          box(cs->getChildShape(i), pose * cs->getChildTransform(i));
        }
        return;
      }
    }
    Fallback cb(*this, obj);
    btTransform a = btTransform::getIdentity(), b = btTransform::getIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(obj), shape, pose, cb);
  }
};

}  // namespace

void WorldImpl::refileRayGrid() {
  if (!rays.movingListStale && (!rays.movingStale || rays.refreshMoving())) {
    rays.movingStale = false;
    return;
  }
  rays.movingListStale = false;
  rays.movingStale = false;
  rays.clearMoving();
  for (auto& b : bodies) {
    rays.addMoving(b->body.get());  // skipped while out of Bullet's world
    for (ColliderNode* n : b->parts) {
      if (!n->inCompound) rays.addMoving(n->lone.get());
    }
  }
}

bool nearestRayHit(const WorldImpl& w, const btVector3& from, const btVector3& to,
                   const RaycastOptions& options, RayAnswer& out) {
  out = RayAnswer{};
  Search s{w, from, to, options, out};
  struct Visit {
    Search& s;
    bool operator()(const btCollisionObject* obj) {
      s.object(obj);
      return s.best.fraction == 0.0f;  // nothing can be nearer
    }
    float reach() const { return s.best.fraction; }
  } visit{s};
  w.rays.walk(from, to, kRay, kAllSolids | (options.hitTriggers ? kAllTriggers : 0), visit);
  return out.node != nullptr;
}

bool nearestBoxFraction(const RayGrid& grid, const btVector3& from, const btVector3& to,
                        int group, int mask, float& fraction) {
  fraction = 1.0f;
  bool found = false;
  struct Visit {
    const btVector3 &from, &to;
    float& fraction;
    bool& found;
    bool operator()(const btCollisionObject* obj) {
      const btCollisionShape* shape = obj->getCollisionShape();
      if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
      float f = 1.0f;
      btVector3 normal;
      const auto* box = static_cast<const btBoxShape*>(shape);
      if (rayMeetsBox(obj->getWorldTransform(), box->getHalfExtentsWithMargin(), from, to, f, normal) &&
          f < fraction) {
        fraction = f;
        found = true;
      }
      return fraction == 0.0f;
    }
    float reach() const { return fraction; }
  } visit{from, to, fraction, found};
  grid.walk(from, to, group, mask, visit);
  return found;
}

}  // namespace sky::physics_detail
