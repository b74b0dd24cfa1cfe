#pragma once
// The nearest ray hit in the Bullet world. The world's ray grid picks the candidates; boxes
// (the city, the cars, the triggers) are met by an exact slab test in the box's own frame, and
// only other shapes go through Bullet's convex cast.
#include "platform/physics/internal/ray_grid.h"
#include "platform/physics/internal/world_impl.h"
#include "platform/physics/raycast.h"

namespace sky::physics_detail {

struct RayAnswer {
  ColliderNode* node = nullptr;
  float fraction = 1.0f;              // of the way from `from` to `to`
  btVector3 normal{0.0f, 0.0f, 0.0f};  // in world axes, unit length
};

// The ray from `from` to `to` against the colliders the mask admits, by our rules: a collider
// containing `from` is not hit, nor the ignored body, nor a trigger unless asked, nor an
// object marked for destruction. A ray that touches a box's edge or corner hits it; one
// running in the plane of a face does not.
bool nearestRayHit(const WorldImpl& w, const btVector3& from, const btVector3& to,
                   const RaycastOptions& options, RayAnswer& out);

// The same walk and box test over a grid of a plain Bullet world's boxes (the benchmarks' raw
// side): the nearest fraction along from..to of a box whose group the mask admits.
bool nearestBoxFraction(const RayGrid& grid, const btVector3& from, const btVector3& to,
                        int group, int mask, float& fraction);

// A ray against a box of half extents `half` centred at the origin of `pose`: true with the
// fraction along from..to and the world normal of the face it enters by.
bool rayMeetsBox(const btTransform& pose, const btVector3& half, const btVector3& from,
                 const btVector3& to, float& fraction, btVector3& normal);

}  // namespace sky::physics_detail
