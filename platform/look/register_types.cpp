/*
 * Enters the look components in the type registry, each under a string that is separate from its
 * C++ class name, so renaming a class does not by itself change the name it is registered under.
 */
#include "platform/look/register_types.h"

#include "platform/look/bus_look.h"
#include "platform/look/camera.h"
#include "platform/look/city_dressing.h"
#include "platform/look/mesh_look.h"
#include "platform/look/mesh_shape_codec.h"
#include "platform/look/pop_in.h"
#include "platform/look/turntable.h"

namespace sky {

void registerLookTypes(TypeRegistry& registry) {
  registry.add<MeshLook>("MeshLook");
  registry.add<Camera>("Camera");
  registry.add<BusLook>("BusLook");
  registry.add<Turntable>("Turntable");
  registry.add<PopIn>("PopIn");
  registry.add<CityDressing>("CityDressing");
  registry.add<Facade>("Facade");
}

}  // namespace sky
