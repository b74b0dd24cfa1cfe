/*
 * Reads the velocity of the rigid body on its own object each frame and shows its length as a
 * needle angle and a number. Without a body, the last reading stays.
 */
#include "game/flight/speedo_meter_working.h"

#include <string>

#include "platform/core/math.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace sky {

void SpeedoMeterWorking::onFrame() {
  const RigidBody* body = object().getComponent<RigidBody>();
  if (body == nullptr) return;
  // Metres per second to km/h: 25 m/s gives 90, which turns the needle to -90 degrees.
  kph = math::length(body->velocity()) * 3.6f;
  // Clockwise from the drawn rest position, one degree per km/h.
  if (Image* needle = needleSprite.get()) needle->object().setLocalEulerAngles(Vec3{0.0f, 0.0f, -kph});
  // Held in a member because the label's text is built from it.
  speed = math::toIntSaturated(static_cast<double>(kph));
  if (TextLabel* label = sppedText.get()) {
    shown_.show(*label, speed, [this] { return std::to_string(speed); });
  }
}

}  // namespace sky
