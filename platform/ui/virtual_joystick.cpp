/*
 * Turns the position of a held pointer into a stick deflection and writes it to two named input
 * axes. beginDrag fixes the centre and travel for the whole hold, drag recomputes the value from
 * them, and endDrag or a disable while held returns it to zero. Each new value goes out through
 * publish.
 */
#include "platform/ui/virtual_joystick.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/data/field_codecs.h"
#include "platform/input/input.h"

namespace sky {

void VirtualJoystick::reflect(TypeBuilder<VirtualJoystick>& t) {
  t.field("horizontalAxis", &VirtualJoystick::horizontalAxis)
      .field("verticalAxis", &VirtualJoystick::verticalAxis)
      .field("radius", &VirtualJoystick::radius);
}

void VirtualJoystick::beginDrag(Vec2 p, const ScreenRect& rect, float scale) {
  held_ = true;
  centre_ = rect.center();
  // With radius 0 and a 200x120 pixel rect, full deflection is 60 pixels from the centre.
  radiusPx_ = radius > 0.0f ? radius * scale : 0.5f * std::min(rect.w, rect.h);
  drag(p);
}

void VirtualJoystick::drag(Vec2 p) {
  if (!held_) return;
  Vec2 v{0.0f};
  if (radiusPx_ > 0.0f && std::isfinite(p.x) && std::isfinite(p.y)) {
    // Screen y grows down; the stick's y is up.
    v = Vec2{(p.x - centre_.x) / radiusPx_, (centre_.y - p.y) / radiusPx_};
    const float len = std::sqrt(v.x * v.x + v.y * v.y);
    // Keeps the direction: (1, 1) is 1.41 long and becomes about (0.71, 0.71).
    if (len > 1.0f) v /= len;
  }
  value_ = v;
  publish();
}

void VirtualJoystick::endDrag() {
  held_ = false;
  value_ = Vec2{0.0f};
  publish();
}

void VirtualJoystick::onDisable() {
  // A stick hidden while held must not leave the bus steering.
  if (held_) endDrag();
}

void VirtualJoystick::publish() {
  if (object().scene() == nullptr) return;
  Input* input = engine().service<Input>();
  if (input == nullptr) return;
  if (!horizontalAxis.empty()) input->setAxis(horizontalAxis, value_.x);
  if (!verticalAxis.empty()) input->setAxis(verticalAxis, value_.y);
}

}  // namespace sky
