/*
 * Reads the parking bar's fill for this stop after each frame and repaints the strokes only when
 * it differs from the glow last painted.
 */
#include "game/mission/parking_glow.h"

#include "game/mission/checkparking.h"
#include "platform/core/scene.h"
#include "platform/look/mesh_look.h"
#include "platform/script_api.h"

namespace sky {

float ParkingGlow::fillHere() const {
  // Markings -> parking area -> the stop, which the rules name as the stop parked on.
  const SceneObject* area = object().parent();
  const SceneObject* stop = area != nullptr ? area->parent() : nullptr;
  if (stop == nullptr) return 0.0f;
  for (checkparking* rules : game().scene().indexedComponentsOf<checkparking>()) {
    // Matching parkingobj against this stop keeps the other stops dark while one bar fills.
    if (rules->isLive() && rules->parkingobj.get() == stop) return math::clamp01(rules->barFill());
  }
  return 0.0f;
}

void ParkingGlow::paint(float g) {
  glow_ = g;
  const Color lit{GlowColor.r * g, GlowColor.g * g, GlowColor.b * g, 1.0f};
  for (const auto& mark : object().children()) {
    for (const auto& stroke : mark->children()) {
      auto* look = stroke->getComponent<MeshLook>();
      if (look == nullptr) continue;
      // At 0 the emissive setting is removed, not set to black, so the stroke returns to its plain
      // look.
      if (g > 0.0f) {
        look->setEmissive(lit);
      } else {
        look->clearEmissive();
      }
    }
  }
}

void ParkingGlow::onAfterFrame() {
  const float g = fillHere();
  if (g != glow_) paint(g);
}

}  // namespace sky
