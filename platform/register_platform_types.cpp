/*
 * Fills one registry with the component types of the engine's modules by calling each module's own
 * register function. A new module needs both its include and its call added here.
 */
#include "platform/register_platform_types.h"

#include "platform/anim/register_types.h"
#include "platform/data/type_registry.h"
#include "platform/look/register_types.h"
#include "platform/nav/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/sound/register_types.h"
#include "platform/ui/register_types.h"
#include "platform/vehicle/register_types.h"

namespace sky {

void registerPlatformTypes(TypeRegistry& r) {
  registerPhysicsTypes(r);
  registerNavTypes(r);
  registerUiTypes(r);
  registerSoundTypes(r);
  registerAnimTypes(r);
  registerLookTypes(r);
  registerVehicleTypes(r);
}

}  // namespace sky
