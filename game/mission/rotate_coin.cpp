#include "game/mission/rotate_coin.h"


namespace sky {

void RotateCoin::onFrame() {
  object().rotateLocal(math::kForward, rotationvalue * time().timeScale());
}

}  // namespace sky
