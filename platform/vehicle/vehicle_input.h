#pragma once
// The input component of a wheeled vehicle: holds forward, reverse and steering input (the
// drive buttons write them) and hands them to its vehicle every physics step. Steering comes
// from the device's tilt when the game's tilt flag is on; on desktop it comes from the
// "Horizontal" axis while the flag is off.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/vehicle/wheeled_vehicle.h"

namespace sky {

class VehicleInput : public Component {
 public:
  Ref<WheeledVehicle> vehicle;  // nothing to drive while empty
  float forwardInput = 0.0f;
  float reverseInput = 0.0f;
  float steeringInput = 0.0f;

  // The flag that says the player steers by tilting (the game owns it); none reads as false.
  static void setTiltFlag(const bool* flag) { tiltFlag_ = flag; }
  static bool tiltOn() { return tiltFlag_ != nullptr && *tiltFlag_; }

  void onFrame() override;
  void onPhysicsStep() override;

  static void reflect(TypeBuilder<VehicleInput>& t);

 private:
  static inline const bool* tiltFlag_ = nullptr;
};

}  // namespace sky
