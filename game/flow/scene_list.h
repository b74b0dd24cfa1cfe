#pragma once
// The scenes of the build list (assets/scenes/buildlist.json) by index: the one place the
// game's start-up, the command line and the autopilot take them from. A test holds it to the
// build list.
#include <string_view>

namespace sky::SceneList {
inline constexpr int Startup = 0;
inline constexpr int Menu = 1;
inline constexpr int LevelSelection = 2;
inline constexpr int VehicleSelection = 3;
inline constexpr int Loading = 4;
inline constexpr int Level = 5;
inline constexpr int AdTest = 6;
// The files at those indices.
inline constexpr std::string_view kFiles[] = {"startup.json",         "menu.json",    "levelselection.json",
                                              "vehicleselection.json", "loading.json", "level.json",
                                              "adtest.json"};
}  // namespace sky::SceneList
