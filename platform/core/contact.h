#pragma once
// What a collision or trigger callback is told about the other side. The physics module fills
// it in; scripts only read it.
#include "platform/core/math.h"

namespace sky {

class SceneObject;
class Collider;
class RigidBody;

struct Collision {
  Collider* collider = nullptr;      // the other collider
  SceneObject* object = nullptr;     // the other collider's object
  RigidBody* body = nullptr;         // the other collider's body, if it has one
  SceneObject* bodyObject = nullptr; // the object of that body, else the collider's object
  Collider* ownCollider = nullptr;   // our collider that took part
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
};

}  // namespace sky
