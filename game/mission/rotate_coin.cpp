#include "game/mission/rotate_coin.h"

#include "platform/script_api.h"
#include "platform/data/field_codecs.h"

namespace sky {

void RotateCoin::reflect(TypeBuilder<RotateCoin>& t) {
  t.field("rotationvalue", &RotateCoin::rotationvalue);
}

void RotateCoin::onFrame() {
  object().rotateLocal(math::kForward, rotationvalue * time().timeScale());
}

}  // namespace sky
