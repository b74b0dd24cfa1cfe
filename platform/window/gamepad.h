#pragma once
// A game controller as the touch controls: the left stick is the left joystick ("Vertical",
// "Horizontal"), the right stick's x turns ("Horizontal1"), the right and left triggers hold
// the lift lever up and down (Space, C), Start and Back are the back key. Axes are written
// only when their value changes, so the on-screen joystick keeps working beside a pad that
// lies still.
#include <cstdint>
#include <map>
#include <string>

#include "platform/input/input.h"

union SDL_Event;
struct _SDL_GameController;

namespace sky::window {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Opens pads as they are plugged in, closes them as they go; true when the event was a
  // controller's.
  bool handle(const SDL_Event& event, Input* input);

  // SDL's axis numbering and -32768..32767 (triggers 0..32767).
  void axis(int sdlAxis, int16_t value, Input& input);
  void button(int sdlButton, bool down, Input& input);

 private:
  void setAxis(const char* name, float value, Input& input);
  void trigger(int index, Key key, int16_t value, Input& input);
  std::map<int32_t, _SDL_GameController*> open_;  // by joystick instance id
  std::map<std::string, float, std::less<>> axes_;  // the values last written
  bool triggerHeld_[2] = {false, false};
};

}  // namespace sky::window
