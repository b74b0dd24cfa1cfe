/*
 * Adds the UI component types to a type registry under fixed names. The names are separate
 * strings, so renaming a class does not change the name it is registered under.
 */
#include "platform/data/type_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/virtual_joystick.h"

namespace sky {

void registerUiTypes(TypeRegistry& registry) {
  registry.add<Canvas>("Canvas");
  registry.add<UiRect>("UiRect");
  registry.add<TextLabel>("TextLabel");
  registry.add<Image>("Image");
  registry.add<Button>("Button");
  registry.add<Slider>("Slider");
  registry.add<VirtualJoystick>("VirtualJoystick");
}

}  // namespace sky
