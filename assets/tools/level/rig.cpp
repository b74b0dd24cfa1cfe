// The vehicle manager with the bus catalogue, the camera rig and the sound player.
#include <string>

#include "layout.h"

namespace level {

namespace {

J dropWalker(int i) {
  J w = object("Passenger" + std::to_string(i));
  inactive(w);
  at(w, {0.0, 1.0, -1.5 + 1.5 * i});
  add(w, component("PassengerDropMovement", {{"lastparking", paths::kDropOff}}));
  add(w, component("Animator"));
  add(w, component("PersonFigure", {{"height", 1.7}, {"seed", i}}));
  return w;
}

J busRules(const std::string& busPath, const BusInfo& bus) {
  J f{{"parkingbar", paths::kParkingBar},
      {"controls", paths::kControls},
      {"sound", paths::kSound},
      {"gamecond", paths::kLogic},
      {"campos", paths::kCameraController},
      {"SchoolLastParking", paths::kDropOff}};
  // A scene path from the top: an engineSound of "Engine" in bus0 gives
  // "VehicleManager/bus0/Engine". Without an engine sound the field is written as null instead of
  // a path that ends in a slash.
  f["heliSound"] = bus.engineSound.empty() ? J(nullptr) : J(busPath + "/" + bus.engineSound);
  return f;
}

J busInstance(const BusInfo& bus) {
  const std::string path = paths::kVehicles + "/" + bus.templateName;
  J inst{{"template", bus.templateName}, {"name", bus.templateName}, {"active", false},
         {"position", vec({0.0, 0.0, 0.0})}};
  J root{{"path", ""}};
  J added = J::array();
  if (bus.hasCheckparking) {
    root["fields"] = J{{"checkparking", busRules(path, bus)}};
  } else {
    added.push_back(component("checkparking", busRules(path, bus)));
  }
  // The bus's speedometer drives the HUD's dial.
  if (bus.hasSpeedometer) {
    root["fields"]["SpeedoMeterWorking"] = speedometerWiring();
  } else {
    added.push_back(component("SpeedoMeterWorking", speedometerWiring()));
  }
  // The red-light check looks ahead from the bus's centre: the warning ray reaches a stop line
  // well before the bus does, the judging ray just before it crosses.
  added.push_back(component("checkSignalForPlayer", {{"distance", 30.0}, {"distance1", 10.0}}));
  root["addComponents"] = std::move(added);
  J addChildren = J::array();
  if (!bus.hasPassengerGroup) {
    J group = object("Passenger");
    for (int i = 0; i < 3; ++i) child(group, dropWalker(i));
    addChildren.push_back(std::move(group));
  }
  if (!bus.hasDoor) {
    J door = object("Door");
    tag(door, "door");
    at(door, {1.6, 1.0, 1.5});
    addChildren.push_back(std::move(door));
  }
  if (!addChildren.empty()) root["addChildren"] = std::move(addChildren);
  J overrides = J::array({std::move(root)});
  // Drop-off walkers that the template brings without their motion get it here.
  if (bus.hasPassengerGroup) {
    for (const std::string& walker : bus.idleDropWalkers) {
      overrides.push_back(J{{"path", walker},
                            {"addComponents", J::array({component("PassengerDropMovement",
                                                                  {{"lastparking", paths::kDropOff}})})}});
    }
  }
  inst["overrides"] = std::move(overrides);
  return inst;
}

}  // namespace

J vehicleManager(const std::vector<BusInfo>& buses) {
  J vm = object(paths::kVehicles);
  at(vm, spawnPlace());
  add(vm, component("VehicleManager", {{"campos", paths::kCameraController}, {"controls", paths::kLogic}}));
  // Every bus has local position (0, 0, 0), so all share the spawn crossing and all start
  // inactive.
  for (const BusInfo& b : buses) child(vm, busInstance(b));
  return vm;
}

J cameraRig() {
  J out = J::array();
  J controller = object(paths::kCameraController);
  add(controller, component("CameraController", {{"smooth", paths::kCameraRig}}));
  out.push_back(std::move(controller));
  J rig = object(paths::kCameraRig);
  const V3 s = spawnPlace();
  at(rig, {s.x, s.y + 8.0, s.z - 18.0});
  add(rig, component("FollowTargetCamera", {{"PositionFolowForce", 5.0}, {"RotationFolowForce", 5.0}}));
  // The drawn camera rides on the level rig with the view point's pitch of its own.
  J view = object("View");
  add(view, component("Camera", {{"fov", 60.0}, {"near", 0.3}, {"far", 1500.0}}));
  add(view, component("ChaseView", {{"rig", paths::kCameraRig}}));
  child(rig, std::move(view));
  out.push_back(std::move(rig));
  return out;
}

}  // namespace level
