#pragma once
// On a stop's painted markings: they glow in the marking yellow as the bus's parking bar fills
// on this stop, brighter as it fills, and go back to plain paint when the bar empties.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ParkingGlow : public Component {
 public:
  Color GlowColor{1.0f, 0.8f, 0.2f, 1.0f};  // the marking yellow of docs/ART.md

  void onAfterFrame() override;  // after the frame's rules have filled the bar
  // The glow shown now, 0 (none) to 1 (full).
  float glow() const { return glow_; }

  static void reflect(TypeBuilder<ParkingGlow>& t);

 private:
  // The bar's fill while a bus parks on this stop, else 0.
  float fillHere() const;
  void paint(float g);

  float glow_ = 0.0f;
};

}  // namespace sky
