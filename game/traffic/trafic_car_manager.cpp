#include "game/traffic/trafic_car_manager.h"

namespace sky {

// Nothing to read from scene data: the component's presence is the mark.
void TraficCarManager::reflect(TypeBuilder<TraficCarManager>&) {}

}  // namespace sky
