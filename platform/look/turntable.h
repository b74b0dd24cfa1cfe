#pragma once
// Turntable: turns its object about its own up axis at a steady rate on the unscaled clock
// (the showroom's bus on its pad). Only the look turns: nothing reads the angle.
#include "platform/core/component.h"

namespace sky {

template <class T>
class TypeBuilder;

class Turntable : public Component {
 public:
  float degreesPerSecond = 18.0f;

  void onFrame() override;

  static void reflect(TypeBuilder<Turntable>& t);
};

}  // namespace sky
