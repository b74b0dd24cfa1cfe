#pragma once
// What the UI layer shows this frame as flat primitives in screen pixels, bottom first:
// images (clipped to their fill amount), text, slider tracks and handles, the joystick's
// ring and knob. Object scale (a pressed button's 0.8) shrinks a rect and its children about
// the rect's centre; an object's local z rotation turns it and its children about its pivot
// (positive z counter-clockwise, as the UI is authored with y up). Text stays upright.
// Images with a corner radius become rounded rects, and those with a shadow put a soft dark
// copy below themselves first; a held button and all it holds sit 2 reference pixels lower,
// its own image 10 % darker and without its shadow.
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
  enum class Kind { Rect, Circle, Triangle, Text, RoundRect };
  Kind kind = Kind::Rect;
  ScreenRect rect;    // before the turn: the turn is about this rect's centre
  Color color;
  std::string text;   // Text
  float fontPx = 0;   // Text: pixel size on screen
  int align = 4;      // Text: 0 upper left ... 4 middle centre ... 8 lower right
  float angle = 0;    // degrees clockwise on screen
  float radius = 0;   // RoundRect: corner radius, screen pixels, at most half the shorter side
  float blur = 0;     // RoundRect: 0 a crisp edge; else the soft edge's half width (shadows)
};

std::vector<UiPrimitive> buildUiDrawList(const UiLayer& ui);

// How a held button's face differs: its drop and its darkening.
inline constexpr float kPressDrop = 2.0f;       // reference pixels
inline constexpr float kPressShade = 0.9f;      // colour factor
// A shadow's offset below its image and its soft edge, as fractions of the image's height.
inline constexpr float kShadowDrop = 0.04f;
inline constexpr float kShadowBlur = 0.1f;
inline constexpr float kShadowAlpha = 0.35f;

// The primitive's corners on screen after its turn: upper left, upper right, lower right,
// lower left of its rect.
void cornersOf(const UiPrimitive& p, Vec2 out[4]);

}  // namespace sky::render
