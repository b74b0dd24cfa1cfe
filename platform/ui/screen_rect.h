#pragma once
// Rectangles of the UI: CanvasRect in reference pixels (y up, origin bottom-left, the way rect
// layouts are authored) and ScreenRect in screen pixels (y down, origin top-left, the way
// pointers report).
#include "platform/core/math.h"

namespace sky {

struct CanvasRect {
  float x = 0.0f;  // left
  float y = 0.0f;  // bottom
  float w = 0.0f;
  float h = 0.0f;
};

struct ScreenRect {
  float x = 0.0f;  // left
  float y = 0.0f;  // top
  float w = 0.0f;
  float h = 0.0f;

  // Half-open, so two rects that share an edge never both take a point on it.
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  bool overlaps(const ScreenRect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  bool operator==(const ScreenRect&) const = default;
};

}  // namespace sky
