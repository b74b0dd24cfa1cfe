#include "game/flow/register_types.h"

#include "game/flow/constants.h"
#include "game/flow/level_best_time.h"
#include "game/flow/level_best_times_view.h"
#include "game/flow/level_selection_script.h"
#include "game/flow/loading_script.h"
#include "game/flow/main_menu_scipt.h"
#include "game/flow/settings_screen.h"
#include "game/flow/vehicle_selection.h"
#include "platform/data/type_registry.h"
#include "platform/vehicle/vehicle_input.h"

namespace sky {

void registerFlowTypes(TypeRegistry& registry) {
  registry.add<Constants>("Constants");
  // The wheeled-vehicle input reads the tilt steering choice from the game flags.
  VehicleInput::setTiltFlag(&Constants::tiltcontrol);
  registry.add<MainMenuScipt>("MainMenuScipt");
  registry.add<SettingsScreen>("SettingsScreen");
  registry.add<loadingScript>("loadingScript");
  registry.add<LevelSelectionScript>("LevelSelectionScript");
  registry.add<LevelBestTimesView>("LevelBestTimesView");
  registry.add<LevelBestTime>("LevelBestTime");
  vehicleSelection::checkPricesOnLoad(registry.add<vehicleSelection>("vehicleSelection"));
}

}  // namespace sky
