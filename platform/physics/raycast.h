#pragma once
// What a ray cast reports. The references are weak, so a script may keep a hit as a field.
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class Collider;
class RigidBody;
class SceneObject;

struct RaycastHit {
  Ref<Collider> collider;
  Ref<RigidBody> rigidbody;   // empty for a static collider
  Ref<SceneObject> object;    // the body's object, else the collider's own
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

struct RaycastOptions {
  bool hitTriggers = true;
  // Skip every collider of this body (a caster inside its own car, say).
  const RigidBody* ignoreBody = nullptr;
};

}  // namespace sky
