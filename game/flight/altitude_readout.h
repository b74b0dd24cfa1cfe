#pragma once
// The HUD's altitude: how high the underside of the player's bus is above the city's ground,
// in whole metres and " m" (0 when it stands on the ground or no bus is out).
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/ui/shown_value.h"

namespace sky {

class TextLabel;

class AltitudeReadout : public Component {
 public:
  Ref<TextLabel> altitudeText;
  float groundHeight = 0.0f;  // the top of the city's ground slab

  // The bus's underside: the bottom of its box collider (its origin when it has none).
  static float undersideHeight(const SceneObject& bus);
  static std::string altitudeLabel(float metres);
  // The whole metres the label shows.
  static int32_t wholeMetres(float metres);

  void onAfterFrame() override;

  float shownMetres() const { return metres_; }

  static void reflect(TypeBuilder<AltitudeReadout>& t);

 private:
  Ref<SceneObject> bus_;
  float metres_ = 0.0f;
  ShownValue<int32_t> shownMetres_;
};

}  // namespace sky
