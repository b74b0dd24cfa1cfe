#include "game/flight/rotor_blur.h"

#include "game/flight/heli_rotor_controller.h"
#include "platform/core/scene_object.h"

namespace sky {

// The blades and the disc are built when the bus first comes into the tree, after the scene's
// references were resolved: so they are found by name here.
void RotorBlur::onFirstFrame() {
  rotor_ = refTo(object().getComponent<HeliRotorController>());
  blades_ = refTo(object().findChild("Blades"));
  blur_ = refTo(object().findChild("Blur"));
  show(false);
}

void RotorBlur::onAfterFrame() {
  const HeliRotorController* rotor = rotor_.get();
  const bool blur = rotor != nullptr && rotor->RotarSpeed() >= blurAbove;
  if (blur != blurred_) show(blur);
}

void RotorBlur::show(bool blur) {
  blurred_ = blur;
  if (SceneObject* b = blades_.get()) b->setActive(!blur);
  if (SceneObject* d = blur_.get()) d->setActive(blur);
}

}  // namespace sky
