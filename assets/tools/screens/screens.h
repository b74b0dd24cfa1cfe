#pragma once
// The four screens between the start-up scene and the level, one builder each.
#include <cstdint>
#include <vector>

#include "ui_json.h"

namespace screens {

J menuScene();
J levelSelectionScene();
// prices: one per bus of the display catalogue, in its order.
J vehicleSelectionScene(const std::vector<int32_t>& prices);
J loadingScene();

}  // namespace screens
