#include "game/flight/rotate_tyres.h"

#include "platform/core/scene_object.h"

namespace sky {

void rotateTyres::onFrame() { object().rotateLocal(math::kRight, speed); }

}  // namespace sky
