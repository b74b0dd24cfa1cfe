/*
 * Fills one registry by calling the flow, flight, mission and traffic lists in turn, and adds four
 * scripts of its own between those calls.
 */
#include "game/register_game_types.h"

#include "game/flight/register_types.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/register_types.h"
#include "game/flow/text_typing.h"
#include "game/flow/timeer_script.h"
#include "game/flight/game_control.h"
#include "game/mission/register_types.h"
#include "game/traffic/register_types.h"
#include "platform/data/type_registry.h"

namespace sky {

void registerGameTypes(TypeRegistry& r) {
  registerFlowTypes(r);
  r.add<GameCompleteScript>("GameCompleteScript");
  r.add<TimeerScript>("TimeerScript");
  r.add<TextTyping>("TextTyping");
  registerFlightTypes(r);
  r.add<GameControl>("GameControl");
  // A new mission script belongs in this list's own function, not here.
  registerMissionTypes(r);
  registerTrafficTypes(r);
}

}  // namespace sky
