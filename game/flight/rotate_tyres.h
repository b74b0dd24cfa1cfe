#pragma once
// Spins a wheel about its own x axis by a fixed angle every frame (frame-rate bound on
// purpose: the wheels keep turning while the game is paused).
#include "platform/core/scene_object.h"
#include "platform/core/turn_cache.h"
#include "platform/data/reflect.h"

namespace sky {

class rotateTyres : public Component {
 public:
  float speed = 50.0f;  // degrees per frame

  void onFrame() override;

  static void reflect(TypeBuilder<rotateTyres>& t);

 private:
  TurnCache turn_{math::kRight};
};

}  // namespace sky
