/*
 * Files collision objects under the ground-plane cells their padded broadphase bounds cover, in
 * one layer for fixed objects and one for moving ones. The fixed layer changes object by object
 * and reuses emptied slots; the moving layer is cleared and listed again, or refreshed in place
 * after a step. Buckets hold indices into a layer's entries, so an entry's place and stored cells
 * must not change while it is filed.
 */
#include "platform/physics/internal/ray_grid.h"

namespace sky::physics_detail {

RayGrid::RayGrid() {
  fixed_.buckets.resize(kBuckets);
  moving_.buckets.resize(kBuckets);
}

// Needs an object with a broadphase handle, which the callers check. The entry starts with stamp
// 0, a value no walk uses, so a new entry is never taken as already offered.
RayGrid::Entry RayGrid::entryFor(const btCollisionObject* obj) {
  Entry e;
  e.obj = obj;
  const btBroadphaseProxy* proxy = obj->getBroadphaseHandle();
  const btVector3 pad(kPad, kPad, kPad);
  e.lo = proxy->m_aabbMin - pad;
  e.hi = proxy->m_aabbMax + pad;
  e.group = proxy->m_collisionFilterGroup;
  e.mask = proxy->m_collisionFilterMask;
  e.x0 = cellOf(e.lo.x());
  e.z0 = cellOf(e.lo.z());
  e.x1 = cellOf(e.hi.x());
  e.z1 = cellOf(e.hi.z());
  // Bounds that are not numbers file nowhere safely: such an object is met by every ray.
  const bool finite = std::isfinite(e.lo.x() + e.lo.z() + e.hi.x() + e.hi.z());
  // Cells 0 to 7 are eight and still filed; 0 to 8 are nine, a difference of 8, and make the
  // object wide.
  e.wide = !finite || e.x1 - e.x0 >= kWideCells || e.z1 - e.z0 >= kWideCells;
  return e;
}

void RayGrid::file(Layer& layer, uint32_t index) {
  const Entry& e = layer.entries[index];
  if (e.wide) {
    layer.wide.push_back(index);
    return;
  }
  for (int x = e.x0; x <= e.x1; ++x) {
    for (int z = e.z0; z <= e.z1; ++z) layer.buckets[bucketOf(x, z)].push_back(index);
  }
}

// Finds the filings through the cells stored in the entry, so it must run before the entry is
// overwritten.
void RayGrid::unfile(Layer& layer, uint32_t index) {
  const Entry& e = layer.entries[index];
  auto drop = [index](std::vector<uint32_t>& list) {
    // One filing per cell: two of its cells sharing a bucket hold it twice.
    const auto it = std::find(list.begin(), list.end(), index);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
  };
  if (e.wide) {
    drop(layer.wide);
    return;
  }
  for (int x = e.x0; x <= e.x1; ++x) {
    for (int z = e.z0; z <= e.z1; ++z) drop(layer.buckets[bucketOf(x, z)]);
  }
}

// An object already filed is left with its old bounds; refreshFixed is the way to renew them.
void RayGrid::insertFixed(const btCollisionObject* obj) {
  if (obj == nullptr || obj->getBroadphaseHandle() == nullptr || fixedSlot_.count(obj) != 0) return;
  uint32_t index;
  if (!freeFixed_.empty()) {
    index = freeFixed_.back();
    freeFixed_.pop_back();
    fixed_.entries[index] = entryFor(obj);
  } else {
    index = static_cast<uint32_t>(fixed_.entries.size());
    fixed_.entries.push_back(entryFor(obj));
  }
  fixedSlot_.emplace(obj, index);
  file(fixed_, index);
}

void RayGrid::eraseFixed(const btCollisionObject* obj) {
  const auto it = fixedSlot_.find(obj);
  if (it == fixedSlot_.end()) return;
  const uint32_t index = it->second;
  fixedSlot_.erase(it);
  unfile(fixed_, index);
  // The slot stays in place, empty, because removing it would shift the indices other buckets
  // hold.
  fixed_.entries[index].obj = nullptr;
  freeFixed_.push_back(index);
}

void RayGrid::clearMoving() {
  if (allBucketsUsed_) {
    for (auto& bucket : moving_.buckets) bucket.clear();
  } else {
    for (uint32_t b : usedBuckets_) moving_.buckets[b].clear();
  }
  usedBuckets_.clear();
  allBucketsUsed_ = false;
  moving_.wide.clear();
  moving_.entries.clear();
}

void RayGrid::addMoving(const btCollisionObject* obj) {
  if (obj == nullptr || obj->getBroadphaseHandle() == nullptr) return;
  moving_.entries.push_back(entryFor(obj));
  fileMoving(static_cast<uint32_t>(moving_.entries.size() - 1));
}

bool RayGrid::refreshMoving() {
  for (uint32_t i = 0; i < moving_.entries.size(); ++i) {
    Entry& e = moving_.entries[i];
    if (e.obj->getBroadphaseHandle() == nullptr) return false;
    const Entry now = entryFor(e.obj);
    // Wide entries have no cells to compare, so staying wide is enough to keep the filing.
    if (now.wide == e.wide &&
        (now.wide || (now.x0 == e.x0 && now.z0 == e.z0 && now.x1 == e.x1 && now.z1 == e.z1))) {
      e.lo = now.lo;
      e.hi = now.hi;
      e.group = now.group;
      e.mask = now.mask;
      continue;
    }
    unfile(moving_, i);
    e = now;
    fileMoving(i);
  }
  return true;
}

void RayGrid::fileMoving(uint32_t index) {
  const Entry& e = moving_.entries[index];
  if (!e.wide) {
    for (int x = e.x0; x <= e.x1; ++x) {
      for (int z = e.z0; z <= e.z1; ++z) {
        const uint32_t b = bucketOf(x, z);
        // Only an empty bucket needs a mark, as one with filings got its mark earlier. The test
        // therefore has to come before file() fills the buckets.
        if (!moving_.buckets[b].empty()) continue;
        // Refiling in place can mark a bucket again and again: past one mark per bucket,
        // the next clearing empties every bucket instead.
        if (usedBuckets_.size() < kBuckets) {
          usedBuckets_.push_back(b);
        } else {
          allBucketsUsed_ = true;
        }
      }
    }
  }
  file(moving_, index);
}

}  // namespace sky::physics_detail
