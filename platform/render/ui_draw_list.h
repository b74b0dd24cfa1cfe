#pragma once
// What the UI layer shows this frame as flat primitives in screen pixels, bottom first:
// images (clipped to their fill amount), text, slider tracks and handles, the joystick's
// ring and knob. Object scale (a pressed button's 0.8) shrinks a rect and its children about
// the rect's centre. CPU only, so tests read it without a GL context.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace sky {
class UiLayer;
}

namespace sky::render {

struct UiPrimitive {
  enum class Kind { Rect, Circle, Text };
  Kind kind = Kind::Rect;
  ScreenRect rect;
  Color color;
  std::string text;   // Text
  float fontPx = 0;   // Text: pixel size on screen
  int align = 4;      // Text: 0 upper left ... 4 middle centre ... 8 lower right
};

std::vector<UiPrimitive> buildUiDrawList(const UiLayer& ui);

}  // namespace sky::render
