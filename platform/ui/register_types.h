#pragma once
namespace sky {
class TypeRegistry;
// Registers the UI components: Canvas, UiRect, TextLabel, Image, Button, Slider, VirtualJoystick.
void registerUiTypes(TypeRegistry& registry);
}  // namespace sky
