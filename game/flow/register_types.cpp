#include "game/flow/register_types.h"

#include "game/flow/constants.h"
#include "platform/data/type_registry.h"
#include "platform/vehicle/vehicle_input.h"

namespace sky {

void registerFlowTypes(TypeRegistry& registry) {
  registry.add<Constants>("Constants");
  // The wheeled-vehicle input reads the tilt steering choice from the game flags.
  VehicleInput::setTiltFlag(&Constants::tiltcontrol);
}

}  // namespace sky
