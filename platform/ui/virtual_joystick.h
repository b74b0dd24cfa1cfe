#pragma once
// VirtualJoystick: a UI area that works as a stick. Dragging a pointer from the centre of its
// rect publishes the offset, scaled to -1..1 (at most 1 in length), into the named Input axes;
// letting go recentres them to 0. An empty axis name publishes nothing on that axis.
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/screen_rect.h"

namespace sky {

template <class T>
class TypeBuilder;

class VirtualJoystick : public Component {
 public:
  static void reflect(TypeBuilder<VirtualJoystick>& t);

  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  // Travel for full deflection in reference pixels; 0 or less: half the smaller side of the rect.
  float radius = 0.0f;

  // Called by the UI layer with the rect in screen pixels and its pixels per reference pixel.
  void beginDrag(Vec2 p, const ScreenRect& rect, float scale);
  void drag(Vec2 p);
  void endDrag();

  bool held() const { return held_; }
  // The deflection last published (x right, y up).
  Vec2 value() const { return value_; }

  void onDisable() override;

 private:
  void publish();
  bool held_ = false;
  Vec2 centre_{0.0f};
  float radiusPx_ = 1.0f;
  Vec2 value_{0.0f};
};

}  // namespace sky
