#pragma once
// Spins its object about its own z axis, following TimeScale.
#include "platform/core/scene_object.h"
#include "platform/core/turn_cache.h"
#include "platform/data/reflect.h"

namespace sky {

class RotateCoin : public Component {
 public:
  float rotationvalue = 0.0f;  // degrees per frame at normal game speed

  void onFrame() override;

  static void reflect(TypeBuilder<RotateCoin>& t);

 private:
  TurnCache turn_{math::kForward};
};

}  // namespace sky
