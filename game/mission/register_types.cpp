#include "game/mission/register_types.h"

#include "game/mission/character_movement.h"
#include "game/mission/checkparking.h"
#include "game/mission/checkpoint.h"
#include "game/mission/checkpoint_controller.h"
#include "game/mission/level_manager.h"
#include "game/mission/level_summary.h"
#include "game/mission/look_at_target_controller.h"
#include "game/mission/parking_anim_script.h"
#include "game/mission/parking_glow.h"
#include "game/mission/rotate_coin.h"
#include "game/mission/vehicle_manager.h"
#include "platform/data/type_registry.h"

namespace sky {

void registerMissionTypes(TypeRegistry& r) {
  r.add<LevelManager>("LevelManager");
  r.add<LevelSummary>("LevelSummary");
  r.add<VehicleManager>("VehicleManager");
  r.add<checkparking>("checkparking");
  r.add<characterMovement>("characterMovement");
  r.add<PassengerDropMovement>("PassengerDropMovement");
  r.add<ParkingAnimScript>("ParkingAnimScript");
  r.add<ParkingGlow>("ParkingGlow");
  r.add<RotateCoin>("RotateCoin");
  r.add<Checkpoint>("Checkpoint");
  r.add<CheckpointController>("CheckpointController");
  r.add<LookAtTargetController>("LookAtTargetController");
}

}  // namespace sky
