#pragma once
// A simple wheeled vehicle: drives the rigid body on its object from forward, reverse and
// steering input (thrust along the body's forward axis, steering as a yaw torque that grows
// with speed, as wheels would turn a car).
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class WheeledVehicle : public Component {
 public:
  float motorForce = 20.0f;   // acceleration at full forward input, m/s^2
  float reverseForce = 8.0f;  // acceleration at full reverse input, m/s^2
  float steerTorque = 0.5f;   // yaw acceleration per m/s of speed at full lock

  // Input for the coming physics step; each value is held to its range.
  void move(float steering, float forward, float reverse);

  void onPhysicsStep() override;

  float steering() const { return steering_; }
  float forward() const { return forward_; }
  float reverse() const { return reverse_; }

  static void reflect(TypeBuilder<WheeledVehicle>& t);

 private:
  float steering_ = 0.0f;
  float forward_ = 0.0f;
  float reverse_ = 0.0f;
};

}  // namespace sky
