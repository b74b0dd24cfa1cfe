#pragma once
// The four screens between the start-up scene and the level, one builder each.
#include <cstdint>
#include <string>
#include <vector>

#include "ui_json.h"

namespace screens {

// The template of the city the menu drifts over, written beside the screens.
inline constexpr const char* kCityView = "city_view";
J menuScene();
J levelSelectionScene();
// One bus of the display catalogue as the showroom stands it on its pad.
struct ShowroomBus {
  std::string name;   // the display template's root name
  int32_t price = 0;
  double lift = 0;    // raises the bus so its lowest point rests on the pad
};
// buses: the display catalogue, in its order.
J vehicleSelectionScene(const std::vector<ShowroomBus>& buses);
J loadingScene();

}  // namespace screens
