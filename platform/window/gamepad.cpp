/*
 * Translates SDL controller events into input axes and key presses. handle() opens and closes the
 * pads and passes motion and buttons to axis() and button(). Sticks go through a dead zone and
 * then a change check, while triggers become held keys. The last axis values and trigger states
 * are shared by all pads, so two connected pads act as one controller.
 */
#include "platform/window/gamepad.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdlib>

namespace sky::window {
namespace {

constexpr int kDeadZone = 8000;        // of 32767: a resting stick reads a little off centre
constexpr int kTriggerPress = 16000;   // half way down holds the lever...
constexpr int kTriggerRelease = 8000;  // ...and it lets go below a quarter, so it does not chatter

float stick(int16_t value) {
  // The cut is not rescaled, so the output jumps: 7999 gives 0 and 8000 gives about 0.24.
  if (std::abs(static_cast<int>(value)) < kDeadZone) return 0.0f;
  const float v = static_cast<float>(value) / 32767.0f;
  // The int16_t range is lopsided: -32768 / 32767 falls just below -1.
  return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v;
}

}  // namespace

Gamepads::~Gamepads() {
  for (const auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Gamepads::handle(const SDL_Event& e, Input* input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
        // For an added device `which` is a device index, but the removal event carries the
        // instance id, so the map is keyed by that.
        open_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto it = open_.find(e.cdevice.which); it != open_.end()) {
        SDL_GameControllerClose(it->second);
        open_.erase(it);
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (input != nullptr) axis(e.caxis.axis, e.caxis.value, *input);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (input != nullptr) button(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, *input);
      return true;
    default: return false;
  }
}

void Gamepads::axis(int sdlAxis, int16_t value, Input& input) {
  switch (sdlAxis) {
    case SDL_CONTROLLER_AXIS_LEFTX: setAxis("Horizontal", stick(value), input); break;
    case SDL_CONTROLLER_AXIS_LEFTY: setAxis("Vertical", -stick(value), input); break;  // pushed away is forward
    case SDL_CONTROLLER_AXIS_RIGHTX: setAxis("Horizontal1", stick(value), input); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: trigger(0, Key::Space, value, input); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: trigger(1, Key::C, value, input); break;
    default: break;
  }
}

void Gamepads::button(int sdlButton, bool down, Input& input) {
  if (sdlButton != SDL_CONTROLLER_BUTTON_START && sdlButton != SDL_CONTROLLER_BUTTON_BACK) return;
  if (down) input.pressKey(Key::Escape);
  else input.releaseKey(Key::Escape);
}

void Gamepads::setAxis(const char* name, float value, Input& input) {
  auto it = axes_.find(name);
  if (it == axes_.end()) it = axes_.emplace(name, 0.0f).first;  // untouched axes read 0
  // Movement inside the dead zone comes out as 0 each time and therefore writes nothing after the
  // first return to 0.
  if (it->second == value) return;
  it->second = value;
  input.setAxis(name, value);
}

void Gamepads::trigger(int index, Key key, int16_t value, Input& input) {
  bool& held = triggerHeld_[index];
  // Readings of 16000, 9000 and 7999 press the key, keep it held, then release it. The held flag
  // makes each crossing send one event.
  if (!held && value >= kTriggerPress) {
    held = true;
    input.pressKey(key);
  } else if (held && value < kTriggerRelease) {
    held = false;
    input.releaseKey(key);
  }
}

}  // namespace sky::window
