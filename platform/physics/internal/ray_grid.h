#pragma once
// A uniform grid over the ground plane (x and z) of the collision objects rays may meet, so
// that a short ray looks at the few boxes near it instead of walking the broadphase's tree.
// Objects that stay put (static colliders and triggers) are filed once and refiled when they
// move or leave; the moving ones (bodies and the triggers they carry) are refiled all at once
// after a step, when their bounds have changed. Each object is filed under its broadphase
// bounds, which hold the whole shape, so a walk never misses an object the ray can meet.
// The grid is hashed into a fixed number of buckets: the city has no edge, and a bucket shared
// by two far cells only costs a bounds test.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace sky::physics_detail {

class RayGrid {
 public:
  RayGrid();
  RayGrid(const RayGrid&) = delete;
  RayGrid& operator=(const RayGrid&) = delete;

  // About a city block: a car's ten metres of sight crosses one to three cells.
  static constexpr float kCell = 16.0f;
  // Bounds are filed this much larger, so that rounding in the walk cannot skip an object.
  static constexpr float kPad = 0.05f;

  void insertFixed(const btCollisionObject* obj);
  void eraseFixed(const btCollisionObject* obj);
  void refreshFixed(const btCollisionObject* obj) {
    eraseFixed(obj);
    insertFixed(obj);
  }
  // The moving objects: listed anew when one joins or leaves, refiled from their new bounds
  // after each step (in place while an object stays in its cells, as most do).
  void clearMoving();
  void addMoving(const btCollisionObject* obj);
  // False (and nothing refiled after it) when one has left Bullet's world: list them anew.
  bool refreshMoving();
  bool movingListStale = true;  // a moving object joined, left or changed its shape
  bool movingStale = true;      // their bounds changed since they were filed

  size_t fixedCount() const { return fixedSlot_.size(); }
  size_t movingCount() const { return moving_.entries.size(); }

  // Offers each object the segment from..to may meet, once, if its group and mask admit the
  // ray's: visit(obj) returns true when nothing nearer can be found; visit.reach() is the
  // fraction of the nearest hit so far, and cells that begin past it are not looked at.
  template <class Visit>
  void walk(const btVector3& from, const btVector3& to, int group, int mask, Visit& visit) const;

 private:
  struct Entry {
    const btCollisionObject* obj = nullptr;
    btVector3 lo, hi;  // padded bounds
    int group = 0, mask = 0;
    int x0 = 0, z0 = 0, x1 = 0, z1 = 0;  // the cells it is filed under (none if wide)
    bool wide = false;
    mutable uint32_t stamp = 0;
  };
  struct Layer {
    std::vector<Entry> entries;
    std::vector<std::vector<uint32_t>> buckets;
    std::vector<uint32_t> wide;  // entries spanning too many cells: met by every ray
  };
  static constexpr int kBucketBits = 12;
  static constexpr uint32_t kBuckets = 1u << kBucketBits;
  // Wider than this many cells on an axis (the ground, a long wall) and it is not filed.
  static constexpr int kWideCells = 8;

  static int cellOf(float v) {
    float c = std::floor(v / kCell);
    // Far beyond any level, and not a number, end in the outermost cells: the cast stays defined.
    if (!(c >= -1.0e6f)) c = -1.0e6f;
    if (!(c <= 1.0e6f)) c = 1.0e6f;
    return static_cast<int>(c);
  }
  static uint32_t bucketOf(int x, int z) {
    const uint32_t h = static_cast<uint32_t>(x) * 0x9E3779B1u ^ static_cast<uint32_t>(z) * 0x85EBCA77u;
    return (h ^ (h >> 15)) & (kBuckets - 1);
  }
  static Entry entryFor(const btCollisionObject* obj);
  static void file(Layer& layer, uint32_t index);
  static void unfile(Layer& layer, uint32_t index);
  void fileMoving(uint32_t index);

  template <class Visit>
  static bool offer(const Layer& layer, uint32_t index, uint32_t stamp, const btVector3& lo,
                    const btVector3& hi, int group, int mask, Visit& visit);
  template <class Visit>
  bool offerCell(int x, int z, uint32_t stamp, const btVector3& lo, const btVector3& hi, int group,
                 int mask, Visit& visit) const;

  Layer fixed_, moving_;
  std::vector<uint32_t> freeFixed_;  // emptied slots of fixed_.entries
  std::unordered_map<const btCollisionObject*, uint32_t> fixedSlot_;
  std::vector<uint32_t> usedBuckets_;  // of the moving layer, to empty them quickly
  bool allBucketsUsed_ = false;
  mutable uint32_t stamp_ = 0;
};

template <class Visit>
bool RayGrid::offer(const Layer& layer, uint32_t index, uint32_t stamp, const btVector3& lo,
                    const btVector3& hi, int group, int mask, Visit& visit) {
  const Entry& e = layer.entries[index];
  if (e.stamp == stamp) return false;
  e.stamp = stamp;
  if ((e.group & mask) == 0 || (group & e.mask) == 0) return false;
  if (e.lo.x() > hi.x() || e.hi.x() < lo.x() || e.lo.y() > hi.y() || e.hi.y() < lo.y() ||
      e.lo.z() > hi.z() || e.hi.z() < lo.z()) {
    return false;
  }
  return visit(e.obj);
}

template <class Visit>
bool RayGrid::offerCell(int x, int z, uint32_t stamp, const btVector3& lo, const btVector3& hi,
                        int group, int mask, Visit& visit) const {
  const uint32_t b = bucketOf(x, z);
  for (uint32_t i : fixed_.buckets[b]) {
    if (offer(fixed_, i, stamp, lo, hi, group, mask, visit)) return true;
  }
  for (uint32_t i : moving_.buckets[b]) {
    if (offer(moving_, i, stamp, lo, hi, group, mask, visit)) return true;
  }
  return false;
}

template <class Visit>
void RayGrid::walk(const btVector3& from, const btVector3& to, int group, int mask,
                   Visit& visit) const {
  if (++stamp_ == 0) {
    // Once in four billion rays: clear every stamp so that none matches by chance.
    for (const Layer* l : {&fixed_, &moving_}) {
      for (const Entry& e : l->entries) e.stamp = 0;
    }
    stamp_ = 1;
  }
  const uint32_t stamp = stamp_;
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  for (const Layer* l : {&fixed_, &moving_}) {
    for (uint32_t i : l->wide) {
      if (offer(*l, i, stamp, lo, hi, group, mask, visit)) return;
    }
  }
  // The cells the ray crosses in x/z, nearest first (a 2D walk of the grid's lines).
  const float ox = from.x() / kCell, oz = from.z() / kCell;
  const float dx = (to.x() - from.x()) / kCell, dz = (to.z() - from.z()) / kCell;
  int x = cellOf(from.x()), z = cellOf(from.z());
  const int ex = cellOf(to.x()), ez = cellOf(to.z());
  const int sx = ex > x ? 1 : -1, sz = ez > z ? 1 : -1;
  constexpr float kNever = std::numeric_limits<float>::infinity();
  // The fraction where the ray crosses the next line in x (z), and between two such lines.
  float nextX = kNever, nextZ = kNever, stepX = kNever, stepZ = kNever;
  if (ex != x && dx != 0.0f) {
    stepX = std::fabs(1.0f / dx);
    nextX = (static_cast<float>(sx > 0 ? x + 1 : x) - ox) / dx;
  }
  if (ez != z && dz != 0.0f) {
    stepZ = std::fabs(1.0f / dz);
    nextZ = (static_cast<float>(sz > 0 ? z + 1 : z) - oz) / dz;
  }
  const float length = (to - from).length();
  for (;;) {
    if (offerCell(x, z, stamp, lo, hi, group, mask, visit)) return;
    if (x == ex && z == ez) return;
    const bool alongX = z == ez || (x != ex && nextX <= nextZ);
    const float next = alongX ? nextX : nextZ;
    // A hit before this cell's far line is nearer than anything further on; the pad covers
    // rounding in both fractions.
    if (next < kNever && (next - visit.reach()) * length > kPad) return;
    if (alongX) {
      x += sx;
      nextX = x == ex ? kNever : nextX + stepX;
    } else {
      z += sz;
      nextZ = z == ez ? kNever : nextZ + stepZ;
    }
  }
}

}  // namespace sky::physics_detail
