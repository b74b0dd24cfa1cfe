/*
 * Adds a small yaw to its object's local rotation each frame.
 */
#include "platform/look/turntable.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/field_codecs.h"

namespace sky {

void Turntable::onFrame() {
  const float step = degreesPerSecond * time().unscaledDeltaTime();
  // Each frame builds on the last rotation, so a single NaN would stay in it.
  if (!std::isfinite(step) || step == 0.0f) return;
  SceneObject& o = object();
  // Multiplying on the right turns about the object's own axis; whole turns drop out, 725 degrees
  // becoming 5.
  o.setLocalRotation(o.localRotation() * math::euler(0.0f, std::fmod(step, 360.0f), 0.0f));
}

void Turntable::reflect(TypeBuilder<Turntable>& t) { t.field("degreesPerSecond", &Turntable::degreesPerSecond); }

}  // namespace sky
