#pragma once
// What the UI layer shows this frame as flat primitives in screen pixels, bottom first:
// images (clipped to their fill amount), text, slider tracks and handles, the joystick's
// ring and knob. Object scale (a pressed button's 0.8) shrinks a rect and its children about
// the rect's centre; an object's local z rotation turns it and its children about its pivot
// (positive z counter-clockwise, as the UI is authored with y up). Text stays upright.
// CPU only, so tests read it without a GL context.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace sky {
class UiLayer;
}

namespace sky::render {

struct UiPrimitive {
  enum class Kind { Rect, Circle, Triangle, Text };
  Kind kind = Kind::Rect;
  ScreenRect rect;    // before the turn: the turn is about this rect's centre
  Color color;
  std::string text;   // Text
  float fontPx = 0;   // Text: pixel size on screen
  int align = 4;      // Text: 0 upper left ... 4 middle centre ... 8 lower right
  float angle = 0;    // degrees clockwise on screen
};

std::vector<UiPrimitive> buildUiDrawList(const UiLayer& ui);

// The primitive's corners on screen after its turn: upper left, upper right, lower right,
// lower left of its rect.
void cornersOf(const UiPrimitive& p, Vec2 out[4]);

}  // namespace sky::render
