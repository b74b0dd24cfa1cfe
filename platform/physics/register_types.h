#pragma once
#include "platform/data/type_registry.h"

namespace sky {
// RigidBody, BoxCollider, SphereCollider, CapsuleCollider.
void registerPhysicsTypes(TypeRegistry& registry);
}  // namespace sky
