/*
 * Feeds one vehicle its driving input. While tilt is on, the frame step copies the device's x
 * acceleration into steeringInput; while it is off, the physics step overwrites that field from
 * the axis, except on Android and iOS. The physics step then passes all three values on.
 */
#include "platform/vehicle/vehicle_input.h"

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/data/field_codecs.h"
#include "platform/input/input.h"

namespace sky {

void VehicleInput::onFrame() {
  if (!vehicle || !tiltOn()) return;
  // Stored as read; move() later limits it to -1..1.
  if (const Input* input = engine().service<Input>()) steeringInput = input->acceleration().x;
}

void VehicleInput::onPhysicsStep() {
  WheeledVehicle* v = vehicle.get();
  if (v == nullptr) return;
  const PlatformId p = engine().platform();
  // On phones the frame step (tilt) or the drive buttons own the steering.
  if (p != PlatformId::Android && p != PlatformId::IOS) {
    if (!tiltOn()) {
      const Input* input = engine().service<Input>();
      // Without an Input service the steering goes to 0.
      steeringInput = math::clamp(input != nullptr ? input->axis("Horizontal") : 0.0f, -1.0f, 1.0f);
    } else {
      log("tilt controls");
    }
  }
  v->move(steeringInput, forwardInput, reverseInput);
}

void VehicleInput::reflect(TypeBuilder<VehicleInput>& t) {
  t.field("vehicle", &VehicleInput::vehicle)
      .field("forwardInput", &VehicleInput::forwardInput)
      .field("reverseInput", &VehicleInput::reverseInput)
      .field("steeringInput", &VehicleInput::steeringInput);
}

}  // namespace sky
