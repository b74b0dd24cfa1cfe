#include "game/traffic/trafic_car_manager.h"

namespace sky {

}  // namespace sky
