/*
 * Ties the names used in scene data to the C++ mission scripts. registerMissionTypes hands the
 * registry each type under its class name, and the static reflect functions list the members that
 * data can reach, as pairs of a string and a member pointer. The compiler checks the pointers but
 * not the strings, so a string can change only together with the data that uses it.
 */
#include "game/mission/register_types.h"

#include "game/flight/camera_controller.h"
#include "game/flight/game_control.h"
#include "game/flight/sound_manager.h"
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
#include "platform/data/field_codecs.h"
#include "platform/ui/text_label.h"

// What scene data may name in this folder, and how each type's fields and bindable methods
// are read from it: the one source here that compiles JSON, so the scripts compile none.
namespace sky {

// A new script in this folder needs its own line here before scene data can name it; its fields
// and bindable methods then go in a reflect body like those below.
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

// Field names belong to one type: sound and done are also listed for checkparking and cashtext for
// LevelManager, each bound to its own class's member.
void characterMovement::reflect(TypeBuilder<characterMovement>& t) {
  t.field("dollar", &characterMovement::dollar)
      .field("cashtext", &characterMovement::cashtext)
      .field("sound", &characterMovement::sound)
      .field("temp", &characterMovement::temp)
      .field("done", &characterMovement::done);
}

void PassengerDropMovement::reflect(TypeBuilder<PassengerDropMovement>& t) {
  t.field("lastparking", &PassengerDropMovement::lastparking);
}

// park1 to park4 are separate fields, not a list, so a fifth would need a new member as well as a
// new entry here.
void checkparking::reflect(TypeBuilder<checkparking>& t) {
  t.field("park1", &checkparking::park1)
      .field("park2", &checkparking::park2)
      .field("park3", &checkparking::park3)
      .field("park4", &checkparking::park4)
      .field("traficspeed", &checkparking::traficspeed)
      .field("parkingbar", &checkparking::parkingbar)
      .field("controls", &checkparking::controls)
      .field("parkingcomplete", &checkparking::parkingcomplete)
      .field("sound", &checkparking::sound)
      .field("parkingobj", &checkparking::parkingobj)
      .field("gamecond", &checkparking::gamecond)
      .field("passenger", &checkparking::passenger)
      .field("done", &checkparking::done)
      .field("campos", &checkparking::campos)
      .field("passengerloaded", &checkparking::passengerloaded)
      .field("done1", &checkparking::done1)
      .field("SchoolLastParking", &checkparking::SchoolLastParking)
      .field("heliSound", &checkparking::heliSound)
      .field("count", &checkparking::count);
}

void Checkpoint::reflect(TypeBuilder<Checkpoint>& t) {
  t.field("CheckpointActivated", &Checkpoint::CheckpointActivated);
}

// CheckpointActivated is bound as a method here, while Checkpoint has a field of the same name;
// the two are registered under different types.
void CheckpointController::reflect(TypeBuilder<CheckpointController>& t) {
  t.field("CheckpointsList", &CheckpointController::CheckpointsList)
      .field("Arrow", &CheckpointController::Arrow)
      .method("CheckpointActivated", &CheckpointController::CheckpointActivated);
}

// The qualified &LevelManager::rand picks the member, so the C library function of that name does
// not come into it.
void LevelManager::reflect(TypeBuilder<LevelManager>& t) {
  t.field("objectivedialoge", &LevelManager::objectivedialoge)
      .field("parkingpos", &LevelManager::parkingpos)
      .field("cashtext", &LevelManager::cashtext)
      .field("rand", &LevelManager::rand);
}

void LevelSummary::reflect(TypeBuilder<LevelSummary>& t) {
  t.field("gamecond", &LevelSummary::gamecond)
      .field("bestTime", &LevelSummary::bestTime)
      .field("passengers", &LevelSummary::passengers)
      .field("cash", &LevelSummary::cash)
      .field("time", &LevelSummary::time);
}

void LookAtTargetController::reflect(TypeBuilder<LookAtTargetController>& t) {
  t.field("Target", &LookAtTargetController::Target)
      .field("smooth", &LookAtTargetController::smooth)
      .field("damping", &LookAtTargetController::damping);
}

void ParkingGlow::reflect(TypeBuilder<ParkingGlow>& t) { t.field("GlowColor", &ParkingGlow::GlowColor); }

// Only the speed is data; turn_ is a cache that onFrame works from. With rotationvalue 2 and a
// time scale of 0.5, the coin turns 1 degree per frame.
void RotateCoin::reflect(TypeBuilder<RotateCoin>& t) {
  t.field("rotationvalue", &RotateCoin::rotationvalue);
}

// A vehiclenum from scene data lasts only until onFirstFrame, which overwrites it with the stored
// index, and selectedVehicle is replaced once a bus is brought into play. campos and controls are
// not looked up by the script: left empty, the camera or the controls are skipped.
void VehicleManager::reflect(TypeBuilder<VehicleManager>& t) {
  t.field("campos", &VehicleManager::campos)
      .field("controls", &VehicleManager::controls)
      .field("selectedVehicle", &VehicleManager::selectedVehicle)
      .field("vehiclenum", &VehicleManager::vehiclenum)
      .method("NextVehicle", &VehicleManager::NextVehicle);
}

}  // namespace sky
