#pragma once
// The city plan shared by the parts of the level generator: a square grid of streets with
// building blocks between them. Streets run along x and z through the lines k * kPitch.
#include <string>
#include <vector>

#include "game/flow/hud_paths.h"
#include "json_build.h"

namespace level {

constexpr int kLines = 7;             // street lines per axis: -3 .. 3
constexpr double kPitch = 60.0;       // street line to street line
constexpr double kStreet = 22.0;      // street width
constexpr double kBlock = kPitch - kStreet;
constexpr double kMaxRoof = 22.0;     // every roof below this, so a bus can fly over
constexpr double kMinRoof = 6.0;

// Intersection (i, j), i and j in -3..3, in world coordinates on the ground.
inline V3 crossing(int i, int j) { return {i * kPitch, 0.0, j * kPitch}; }

// Where things stand: the bus spawn, the drop-off point and the candidate stops, all on
// crossings so that the four sides are open for the approach.
inline V3 spawnPlace() { return crossing(0, 0); }
inline V3 dropOffPlace() { return crossing(-2, 2); }
inline std::vector<V3> stopPlaces() {
  return {crossing(2, 0),  crossing(-2, 0), crossing(0, 2),  crossing(0, -2), crossing(2, 2),
          crossing(2, -2), crossing(-2, -2), crossing(1, -3), crossing(-3, 1), crossing(3, 1)};
}

// Bus template facts the scene needs: what the generator found in assets/templates.
struct BusInfo {
  std::string templateName;  // "bus0"
  std::string engineSound;   // path below the bus root of its engine-sound object, or ""
  bool hasCheckparking = false;
  bool hasPassengerGroup = false;
  // Paths below the bus root of drop-off walkers that lack PassengerDropMovement.
  std::vector<std::string> idleDropWalkers;
  bool hasDoor = false;
  bool hasSpeedometer = false;
};

// The parts, each in its own file.
// Scaled cities for the benchmarks: each building split into `buildingSplit` squared parts,
// `carMultiple` cars on each loop for every one of the plain level.
J cityObjects(int buildingSplit = 1);  // ground, streets, building blocks
J trafficObjects(int carMultiple = 1); // signalled crossroads and traffic cars
J stopTemplate();                      // assets/templates/stop.json
J dropOffTemplate();                   // assets/templates/dropoff.json
J hudObjects();                        // the HUD canvas and dialogs
J speedometerWiring();                 // fields of a bus's SpeedoMeterWorking: the HUD dial
J vehicleManager(const std::vector<BusInfo>& buses);
J cameraRig();
J takeoffRoute();                      // the checkpoint gates from the spawn to cruise height
J soundManager(const std::string& assetsDir, std::vector<std::string>& missing);
// Adds the best-time keeper to the roots and its label to the level-complete dialog; false
// when the roots hold no such dialog.
bool addBestTime(J& roots);
// The summary panel beside the level-complete dialog and the keeper that fills it.
bool addLevelSummary(J& roots);

// The beacons' colours over the open stop and the drop-off point: nothing else in the level
// wears them.
inline const std::string kStopBeacon = "#ff2bd6";
inline const std::string kDropOffBeacon = "#8f3dff";

// Scene paths that several parts refer to.
namespace paths {
inline const std::string kHud{sky::HudPaths::Hud};
inline const std::string kControls{sky::HudPaths::Controls};
inline const std::string kLever = "HUD/controls/LiftLever";
inline const std::string kParkingBar{sky::HudPaths::ParkingBarFill};
inline const std::string kCash{sky::HudPaths::Cash};
inline const std::string kDollar = "HUD/Cash/Dollar";
inline const std::string kTimer = "HUD/Timer";
inline const std::string kDialogs = "Dialogs";
inline const std::string kObjective = "Dialogs/ObjectiveDialog";
inline const std::string kControlMode = "Dialogs/ControlModeDialog";
inline const std::string kPause = "Dialogs/PauseDialog";
inline const std::string kComplete = "Dialogs/LevelCompleteDialog";
inline const std::string kFail = "Dialogs/LevelFailDialog";
inline const std::string kCrash = "Dialogs/CrashDialog";
inline const std::string kTimeUp = "Dialogs/TimeUpDialog";
inline const std::string kLogic = "GameLogic";
inline const std::string kStops = "parkingpos";
inline const std::string kDropOff = "SchoolLastParking";
inline const std::string kVehicles = "VehicleManager";
inline const std::string kCameraController = "CameraController";
inline const std::string kCameraRig = "CameraRig";
inline const std::string kSound = "SoundManager";
inline const std::string kTakeoffRoute = "TakeoffRoute";
inline const std::string kGuide{sky::HudPaths::Guide};
inline const std::string kLandingAid = "HUD/LandingAid";
inline const std::string kLandingAidCamera = "LandingAidCamera";
}  // namespace paths

}  // namespace level
