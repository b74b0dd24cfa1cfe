/*
 * Fills one registry with the script types of all four subsystems by calling each one's own list
 * in turn.
 */
#include "game/register_game_types.h"

#include "game/flight/register_types.h"
#include "game/flow/register_types.h"
#include "game/mission/register_types.h"
#include "game/traffic/register_types.h"

namespace sky {

void registerGameTypes(TypeRegistry& r) {
  registerFlowTypes(r);
  registerFlightTypes(r);
  registerMissionTypes(r);
  registerTrafficTypes(r);
}

}  // namespace sky
