/*
 * Adds the vehicle and its input component to a type registry, each under its own class name.
 */
#include "platform/vehicle/register_types.h"

#include "platform/data/type_registry.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheeled_vehicle.h"

namespace sky {

void registerVehicleTypes(TypeRegistry& registry) {
  registry.add<WheeledVehicle>("WheeledVehicle");
  registry.add<VehicleInput>("VehicleInput");
}

}  // namespace sky
