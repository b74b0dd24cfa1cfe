// make_level: writes the level scene (assets/scenes/level.json) and the stop and drop-off
// templates (assets/templates/stop.json, dropoff.json). The output depends only on this code
// and on the bus templates found in assets/templates (bus0.json, bus1.json, ... in catalogue
// order), so running it twice gives the same bytes.
//
//   make_level [ASSETS_DIR] [--cars N] [--buildings N] [--scene FILE]
//
// For the benchmarks: --cars puts N times the traffic on the same loops, --buildings splits
// each building into N parts (a square: 1, 4, 9, 16, ...), and --scene writes only the level
// scene, to FILE, leaving the templates alone.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "level/layout.h"

using namespace level;
namespace fs = std::filesystem;

namespace {

// Returns false both when the file cannot be opened and when the parser throws on its text. The
// result is assigned only after a complete parse, so a failed call leaves out as it was.
bool readJson(const fs::path& p, J& out) {
  std::ifstream in(p);
  if (!in) return false;
  try {
    out = J::parse(in);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool writeJson(const fs::path& p, const J& j) {
  std::error_code ec;
  // A bare file name, as in --scene out.json, has an empty parent path and needs no folder. The
  // error code is not examined: if the folder could not be made, the stream below fails to open
  // and the function returns false.
  if (!p.parent_path().empty()) fs::create_directories(p.parent_path(), ec);
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << j.dump(1) << "\n";
  return static_cast<bool>(out);
}

// Looks at the object's own components only, not at those of its children. A component without a
// type reads as an empty string and so matches none of the names asked for here.
bool hasComponent(const J& obj, const std::string& type) {
  if (!obj.contains("components")) return false;
  for (const auto& c : obj["components"]) {
    if (c.value("type", "") == type) return true;
  }
  return false;
}

// What the level scene must know about one bus template.
BusInfo inspectBus(const std::string& name, const J& tmpl) {
  BusInfo info;
  info.templateName = name;
  // A template file may hold its object under "root" or be the object itself; the rest of the
  // function sees no difference.
  const J& root = tmpl.contains("root") ? tmpl["root"] : tmpl;
  info.hasCheckparking = hasComponent(root, "checkparking");
  info.hasSpeedometer = hasComponent(root, "SpeedoMeterWorking");
  // A std::function, because the lambda has to call itself by name. It visits the root and then
  // every descendant, depth first, so a door counts at any depth. If several controllers name a
  // sound, the last one visited wins.
  std::function<void(const J&)> walk = [&](const J& o) {
    if (o.value("tag", "") == "door") info.hasDoor = true;
    if (o.contains("components")) {
      for (const auto& c : o["components"]) {
        if (c.value("type", "") == "HelicopterController" && c.contains("fields") &&
            c["fields"].contains("HelicopterSound") && c["fields"]["HelicopterSound"].is_string()) {
          info.engineSound = c["fields"]["HelicopterSound"].get<std::string>();
        }
      }
    }
    if (o.contains("children")) {
      for (const auto& ch : o["children"]) walk(ch);
    }
  };
  walk(root);
  // A sound given as "." is treated like no sound at all, so scripts() writes null for HeliSound.
  if (info.engineSound == ".") info.engineSound.clear();
  if (root.contains("children")) {
    for (const auto& ch : root["children"]) {
      // Only direct children of the root are considered, and the first one named Passenger ends
      // the search.
      if (ch.value("name", "") != "Passenger") continue;
      info.hasPassengerGroup = true;
      if (!ch.contains("children")) break;
      std::vector<std::string> seen;
      for (const auto& w : ch["children"]) {
        const std::string wn = w.value("name", "");
        // Counts the earlier siblings of the same name, which becomes the suffix that tells them
        // apart. Three walkers all named W give Passenger/W, Passenger/W#1 and Passenger/W#2.
        int dup = 0;
        for (const auto& s : seen) dup += s == wn ? 1 : 0;
        // Recorded before the skip below, so walkers that do have the component still count in the
        // numbering. If the first of two walkers named W has it, the second is still listed as
        // Passenger/W#1.
        seen.push_back(wn);
        if (hasComponent(w, "PassengerDropMovement")) continue;
        // Built by appending: GCC 12 warns falsely (-Wrestrict) on the chained operator+.
        std::string path = "Passenger/";
        path.append(wn);
        if (dup > 0) path.append("#").append(std::to_string(dup));
        info.idleDropWalkers.push_back(std::move(path));
      }
      break;
    }
  }
  return info;
}

// Counts up from bus0 and stops at the first file that cannot be read or parsed, so the numbers
// must have no gaps: with bus0, bus1 and bus3 present, two buses are returned. The position in the
// result is therefore the bus number.
std::vector<BusInfo> findBuses(const fs::path& assets) {
  std::vector<BusInfo> buses;
  for (int i = 0;; ++i) {
    const std::string name = "bus" + std::to_string(i);
    J t;
    if (!readJson(assets / "templates" / (name + ".json"), t)) break;
    buses.push_back(inspectBus(name, t));
  }
  return buses;
}

// A candidate stop: the template placed on a crossing, its walkers wired to the HUD.
J stopInstance(int index, V3 place) {
  const std::string name = "Stop" + std::to_string(index);
  J inst{{"template", "stop"}, {"name", name}, {"position", vec(place)}};
  // Alternate the walkers' side so the stops do not all look alike.
  if (index % 2 == 1) inst["rotation"] = vec({0.0, 180.0, 0.0});
  // The template is shared by all stops, so the links into this scene's HUD are given with each
  // instance, as field overrides addressed by the path of the walker inside the template. A walker
  // renamed there must be renamed here too.
  J overrides = J::array();
  for (int w = 0; w < 3; ++w) {
    overrides.push_back(J{{"path", "passenger/Walker" + std::to_string(w)},
                          {"fields", {{"characterMovement", {{"dollar", paths::kDollar},
                                                              {"cashtext", paths::kCash}}}}}});
  }
  inst["overrides"] = std::move(overrides);
  return inst;
}

// Puts the three game scripts on one object. The gamecond fields of GameControl and TimeerScript
// hold the path of that same object, which is where GameCompleteScript sits, so the three must
// stay together.
J scripts(const std::vector<BusInfo>& buses) {
  J logic = object(paths::kLogic);
  std::string heliSound;
  // The sound comes from the first bus only. An engineSound of Rotor on bus0 gives the vehicles
  // path followed by /bus0/Rotor. Without buses or a sound the string stays empty and is written
  // as null below.
  if (!buses.empty() && !buses.front().engineSound.empty()) {
    heliSound = paths::kVehicles + "/" + buses.front().templateName + "/" + buses.front().engineSound;
  }
  add(logic, component("GameControl",
                       {{"gearDrive", paths::kControls + "/GearBtn/Drive"},
                        {"gearReverse", paths::kControls + "/GearBtn/Reverse"},
                        {"controldialoge", paths::kControlMode},
                        {"steercontrols", paths::kControls + "/SteerControls"},
                        {"sound", paths::kSound},
                        {"backlights", nullptr},
                        {"carsignals", nullptr},
                        {"pauseDialoge", paths::kPause},
                        {"ObjectiveDialoge", paths::kObjective},
                        {"CrashedDialoge", paths::kCrash},
                        {"leftSignalActiveBtn", paths::kControls + "/LeftSignalBtn/Active"},
                        {"rightSignalActiveBtn", paths::kControls + "/RightSignalBtn/Active"},
                        {"parkingSignalActiveBtn", paths::kControls + "/HazardBtn/Active"},
                        {"heliControls", paths::kLever},
                        {"gamecond", paths::kLogic},
                        {"HeliSound", heliSound.empty() ? J(nullptr) : J(heliSound)}}));
  add(logic, component("GameCompleteScript", {{"LevelCompDialog", paths::kComplete},
                                              {"LevelFailDialog", paths::kFail},
                                              {"CrashedDialoge", paths::kCrash},
                                              {"TimeUpDialog", paths::kTimeUp}}));
  add(logic, component("TimeerScript", {{"time", paths::kTimer},
                                        {"gamecond", paths::kLogic},
                                        {"controls", paths::kControls}}));
  return logic;
}

// A whole number from min to max, else false.
bool readCount(const char* text, int min, int max, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // Refuses text without digits, text with something after the number such as 12x, and values out
  // of range. The range is tested on the long, before narrowing; a number too big for strtol comes
  // back as the largest long and fails the same test. On failure out is not changed.
  if (end == text || *end != '\0' || v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

// Exits with 2 for bad arguments, 1 when the scene cannot be completed or written, and 0 on
// success.
int main(int argc, char** argv) {
#ifdef SKYBUS_ASSETS_DIR
  fs::path assets = SKYBUS_ASSETS_DIR;
#else
  fs::path assets = "assets";
#endif
  int carMultiple = 1, buildingParts = 1, split = 1;
  fs::path sceneOnly;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--cars" && hasValue) {
      // The increment consumes the value, so argv[i] in the message below is already the rejected
      // text.
      if (!readCount(argv[++i], 1, 64, carMultiple)) {
        std::fprintf(stderr, "make_level: bad value '%s' for --cars: a whole number from 1 to 64\n", argv[i]);
        return 2;
      }
    } else if (a == "--buildings" && hasValue) {
      // Zero marks an unreadable count. readCount accepts nothing below 1 here, so it cannot be
      // confused with a real value.
      if (!readCount(argv[++i], 1, 64, buildingParts)) buildingParts = 0;
      while (split * split < buildingParts) ++split;
      // The loop has raised split to the smallest number whose square reaches the count. For 9 it
      // stops at 3 and 9 matches; for 8 it also stops at 3, but 9 is not 8, so the value is
      // refused.
      if (buildingParts == 0 || split * split != buildingParts) {
        std::fprintf(stderr, "make_level: bad value '%s' for --buildings: a square from 1 to 64\n", argv[i]);
        return 2;
      }
    } else if (a == "--scene" && hasValue) {
      sceneOnly = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      // Known options land here too when they come last on the line, because hasValue is then
      // false.
      std::fprintf(stderr, "make_level: unknown option or missing value: %s\n", a.c_str());
      return 2;
    } else {
      assets = a;
    }
  }

  const std::vector<BusInfo> buses = findBuses(assets);
  // Only a warning: the scene is still built, with an empty bus list.
  if (buses.empty()) std::fprintf(stderr, "make_level: no bus templates in %s/templates\n", assets.c_str());

  J scene;
  // A reference into scene, so everything pushed to roots below is already part of what gets
  // written.
  J& roots = scene["objects"];
  J flags = object("Flags");
  add(flags, component("Constants"));
  roots.push_back(std::move(flags));

  std::vector<std::string> missing;
  roots.push_back(soundManager(assets.string(), missing));
  for (const std::string& m : missing) std::fprintf(stderr, "make_level: clip %s not found, left out\n", m.c_str());

  // The city takes the parts per side, not the total: --buildings 9 passes 3.
  for (auto& o : cityObjects(split)) roots.push_back(std::move(o));
  for (auto& o : trafficObjects(carMultiple)) roots.push_back(std::move(o));
  for (auto& o : takeoffRoute()) roots.push_back(std::move(o));
  roots.push_back(scripts(buses));

  J levelManager = object("LevelManager");
  add(levelManager, component("LevelManager", {{"objectivedialoge", paths::kObjective},
                                               {"parkingpos", paths::kStops},
                                               {"cashtext", paths::kCash}}));
  roots.push_back(std::move(levelManager));

  // The candidate stops wait inactive; the level manager opens some of them.
  J stops = object(paths::kStops);
  int i = 0;
  for (const V3& p : stopPlaces()) {
    J s = stopInstance(i++, p);
    s["active"] = false;
    child(stops, std::move(s));
  }
  roots.push_back(std::move(stops));

  J drop{{"template", "dropoff"}, {"name", paths::kDropOff}, {"active", false},
         {"position", vec(dropOffPlace())}};
  roots.push_back(std::move(drop));

  roots.push_back(vehicleManager(buses));
  for (auto& o : cameraRig()) roots.push_back(std::move(o));
  for (auto& o : hudObjects()) roots.push_back(std::move(o));
  // Must come after the HUD objects have been pushed, since both calls work on roots and fail
  // without the completion dialog. No file has been written by this point, so a failure leaves the
  // old ones in place.
  if (!addBestTime(roots) || !addLevelSummary(roots)) {
    std::fprintf(stderr, "make_level: the HUD has no %s for the best time and the summary\n", paths::kComplete.c_str());
    return 1;
  }

  if (!sceneOnly.empty()) {
    if (!writeJson(sceneOnly, scene)) {
      std::fprintf(stderr, "make_level: could not write %s\n", sceneOnly.c_str());
      return 1;
    }
    std::printf("make_level: wrote %s\n", sceneOnly.c_str());
    return 0;
  }
  bool ok = writeJson(assets / "templates" / "stop.json", stopTemplate());
  // With ok on the right of &&, each file is attempted even after an earlier one failed, while a
  // single failure still makes the result false.
  ok = writeJson(assets / "templates" / "dropoff.json", dropOffTemplate()) && ok;
  ok = writeJson(assets / "scenes" / "level.json", scene) && ok;
  if (!ok) {
    std::fprintf(stderr, "make_level: could not write into %s\n", assets.c_str());
    return 1;
  }
  std::printf("make_level: wrote level.json (%zu buses, %zu stops), stop.json, dropoff.json\n",
              buses.size(), stopPlaces().size());
  return 0;
}
