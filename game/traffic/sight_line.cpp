#include "game/traffic/sight_line.h"

#include <cstring>

#include "platform/core/scene_object.h"

namespace sky {

void SightLine::aim(const SceneObject& point, Vec3& origin, Vec3& direction) {
  const SceneObject* parent = point.parent();
  if (parent == nullptr) {
    // A root's world pose is its local one: nothing to spare.
    origin = point.position();
    direction = point.forward();
    return;
  }
  const Vec3 at = parent->position();
  Basis now;
  now.parentRotation = parent->rotation();
  now.parentScale = parent->lossyScale();
  now.localPosition = point.localPosition();
  now.localRotation = point.localRotation();
  // Compared by their bits: a zero's sign or a NaN must not pass for the same turn.
  if (kept_ && std::memcmp(&now, &basis_, sizeof now) == 0) {
    origin = at + offset_;
    direction = direction_;
    return;
  }
  basis_ = now;
  // The world pose's own sum, its two terms kept apart.
  offset_ = now.parentRotation * (now.parentScale * now.localPosition);
  direction_ = point.forward();
  kept_ = true;
  origin = point.position();
  direction = direction_;
}

}  // namespace sky
