#pragma once
// Animates a three-part stop marker: the dark part sweeps 0, 1, 2, 1 every half second.
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ParkingAnimScript : public Component {
 public:
  void onFirstFrame() override;
  DelayedRoutine animate();

  static void reflect(TypeBuilder<ParkingAnimScript>&) {}

 private:
  void picture(bool c0, bool c1, bool c2);
};

}  // namespace sky
