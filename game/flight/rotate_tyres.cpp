#include "game/flight/rotate_tyres.h"

#include "platform/core/scene_object.h"

namespace sky {

void rotateTyres::onFrame() {
  // As rotateLocal(kRight, speed), with the turn kept while the speed stays.
  SceneObject& o = object();
  o.setLocalRotation(o.localRotation() * turn_.by(speed));
}

}  // namespace sky
