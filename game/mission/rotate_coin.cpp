#include "game/mission/rotate_coin.h"


namespace sky {

void RotateCoin::onFrame() {
  // As rotateLocal(kForward, ...), with the turn kept while the speed and the time scale stay.
  SceneObject& o = object();
  o.setLocalRotation(o.localRotation() * turn_.by(rotationvalue * time().timeScale()));
}

}  // namespace sky
