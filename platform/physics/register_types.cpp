/*
 * Adds the rigid body and three collider shapes to a type registry, each under its own class name.
 */
#include "platform/physics/register_types.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace sky {

void registerPhysicsTypes(TypeRegistry& registry) {
  registry.add<RigidBody>("RigidBody");
  registry.add<BoxCollider>("BoxCollider");
  registry.add<SphereCollider>("SphereCollider");
  registry.add<CapsuleCollider>("CapsuleCollider");
}

}  // namespace sky
