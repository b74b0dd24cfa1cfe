/*
 * Measures the player's bus after each frame and passes the rounded height to the label. The bus
 * found by tag is kept and looked up again once it is gone, inactive or no longer tagged.
 */
#include "game/flight/altitude_readout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/script_api.h"
#include "platform/ui/text_label.h"

namespace sky {

float AltitudeReadout::undersideHeight(const SceneObject& bus) {
  float y = bus.position().y;
  if (const BoxCollider* box = bus.getComponent<BoxCollider>()) {
    // Collider values are local, so they are scaled before being added: origin 10, centre 0.5,
    // height 3 and scale 2 give 10 + (0.5 - 1.5) * 2 = 8.
    const float scale = bus.lossyScale().y;
    y += (box->center().y - box->size().y * 0.5f) * scale;
  }
  return y;
}

int32_t AltitudeReadout::wholeMetres(float metres) {
  // A bus resting on the ground reads 0, not -0 or a wobble of a few centimetres.
  return math::toIntSaturated(std::max(0.0, std::round(static_cast<double>(metres))));
}

std::string AltitudeReadout::altitudeLabel(float metres) {
  return std::to_string(wholeMetres(metres)) + " m";
}

void AltitudeReadout::onAfterFrame() {
  SceneObject* b = bus_.get();
  if (b == nullptr || !b->activeInTree() || !b->compareTag("Player")) {
    b = game().scene().findWithTag("Player");
    bus_ = refTo(b);
  }
  metres_ = b != nullptr ? std::max(0.0f, undersideHeight(*b) - groundHeight) : 0.0f;
  if (TextLabel* l = altitudeText.get()) {
    shownMetres_.show(*l, wholeMetres(metres_), [this] { return altitudeLabel(metres_); });
  }
}

}  // namespace sky
