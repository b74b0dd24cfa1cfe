/*
 * Keeps the driver's clamped input and turns it into a force and a torque on the object's rigid
 * body. move() only records values, and they stay in effect for later physics steps until it is
 * called again.
 */
#include "platform/vehicle/wheeled_vehicle.h"

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/physics/rigid_body.h"

namespace sky {

void WheeledVehicle::move(float steering, float forward, float reverse) {
  steering_ = math::clamp(steering, -1.0f, 1.0f);
  forward_ = math::clamp01(forward);
  reverse_ = math::clamp01(reverse);
}

void WheeledVehicle::onPhysicsStep() {
  RigidBody* body = object().getComponent<RigidBody>();
  if (body == nullptr) return;
  const float m = body->mass();
  const float thrust = forward_ * motorForce - reverse_ * reverseForce;
  // Scaling by mass makes the result independent of weight: forward 1 and reverse 0.5 give 20 - 4
  // = 16 m/s^2 with the default forces.
  body->addRelativeForce(Vec3{0.0f, 0.0f, thrust * m});
  const float speed = math::length(body->velocity());
  body->addRelativeTorque(Vec3{0.0f, steering_ * steerTorque * speed * m, 0.0f});
}

void WheeledVehicle::reflect(TypeBuilder<WheeledVehicle>& t) {
  t.field("motorForce", &WheeledVehicle::motorForce)
      .field("reverseForce", &WheeledVehicle::reverseForce)
      .field("steerTorque", &WheeledVehicle::steerTorque);
}

}  // namespace sky
