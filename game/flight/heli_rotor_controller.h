#pragma once
// Spins a rotor mesh about one of its own axes at a speed that follows the engine force.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class HeliRotorController : public Component {
 public:
  enum class Axis : int32_t { X = 0, Y = 1, Z = 2 };

  Axis RotateAxis = Axis::X;
  float rotateDegree = 0.0f;  // current spin angle, 0..360
  Vec3 OriginalRotate{0.0f};  // local Euler angles before the first frame

  static constexpr float kMaxSpeed = 3000.0f;  // degrees per second
  float RotarSpeed() const { return _rotarSpeed; }
  void RotarSpeed(float v);

  void onFirstFrame() override;
  void onFrame() override;

  static void reflect(TypeBuilder<HeliRotorController>& t);

 private:
  float _rotarSpeed = 0.0f;
};

}  // namespace sky
