#pragma once
// Turns its object towards a target after every frame, gradually or at once.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class LookAtTargetController : public Component {
 public:
  Ref<SceneObject> Target;
  bool smooth = true;
  float damping = 6.0f;

  void onAfterFrame() override;

  static void reflect(TypeBuilder<LookAtTargetController>& t);
};

}  // namespace sky
