// A game controller works the same controls as the touch screen: sticks to the joystick axes,
// triggers to the lift lever with some hysteresis, Start and Back to the back key, and a pad
// lying still never overrides the on-screen joystick.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/input/input.h"
#include "platform/window/gamepad.h"

namespace sky::window {
namespace {

struct Pad {
  Input input;
  Gamepads pads;
  void axis(int a, int v) { pads.axis(a, static_cast<int16_t>(v), input); }
  void frame() { input.beginFrame(); }
};

TEST(Gamepad, SticksDriveTheJoystickAxes) {
  struct Case { int axis; int value; const char* name; float expected; };
  const Case cases[] = {
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, "Vertical", 1.0f},    // pushed away: forward
      {SDL_CONTROLLER_AXIS_LEFTY, 32767, "Vertical", -1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, 16384, "Horizontal", 0.5f},
      {SDL_CONTROLLER_AXIS_RIGHTX, -32767, "Horizontal1", -1.0f},
      {SDL_CONTROLLER_AXIS_LEFTX, 3000, "Horizontal", 0.0f},    // inside the dead zone
  };
  for (const Case& c : cases) {
    Pad p;
    p.axis(c.axis, c.value);
    p.frame();
    EXPECT_NEAR(p.input.axis(c.name), c.expected, 1e-3f) << c.name << " " << c.value;
  }
}

TEST(Gamepad, AStillPadLeavesTheOnScreenJoystickAlone) {
  Pad p;
  p.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
  p.axis(SDL_CONTROLLER_AXIS_LEFTX, 100);  // back to rest: written once as 0
  p.frame();
  EXPECT_EQ(p.input.axis("Horizontal"), 0.0f);
  p.input.setAxis("Horizontal", 0.7f);  // a finger on the on-screen stick
  p.axis(SDL_CONTROLLER_AXIS_LEFTX, -200);  // the resting pad's jitter
  p.frame();
  EXPECT_FLOAT_EQ(p.input.axis("Horizontal"), 0.7f);
}

TEST(Gamepad, TriggersHoldTheLeverAndStartIsBack) {
  Pad p;
  p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
  p.frame();
  EXPECT_TRUE(p.input.getKeyDown(Key::Space));
  p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // easing off a little keeps it held
  p.frame();
  EXPECT_TRUE(p.input.getKey(Key::Space));
  p.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 4000);
  p.frame();
  EXPECT_FALSE(p.input.getKey(Key::Space));
  EXPECT_TRUE(p.input.getKeyUp(Key::Space));
  p.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000);
  p.frame();
  EXPECT_TRUE(p.input.getKey(Key::C));

  p.pads.button(SDL_CONTROLLER_BUTTON_START, true, p.input);
  p.frame();
  EXPECT_TRUE(p.input.backDown());
  p.pads.button(SDL_CONTROLLER_BUTTON_START, false, p.input);
  p.pads.button(SDL_CONTROLLER_BUTTON_A, true, p.input);  // not a control of this game
  p.frame();
  EXPECT_FALSE(p.input.getKey(Key::Escape));
}

}  // namespace
}  // namespace sky::window
