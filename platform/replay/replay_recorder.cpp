/*
 * Collects one Frame between beginFrame and endFrame, then appends it as text to frames_. Axes,
 * acceleration and screen size are compared with the last recorded values, and only differences
 * are stored.
 */
#include "platform/replay/replay_recorder.h"

#include <cmath>

#include "platform/ui/ui_layer.h"

namespace sky::replay {

void Recorder::beginFrame() {
  Frame& f = frame_;
  f = Frame{};
  inFrame_ = true;
  f.before = std::move(before_);
  // A moved-from vector has unspecified contents; clearing makes it empty for the next actions.
  before_.clear();
  if (Input* input = engine_.service<Input>()) {
    f.input = input->pending();
    for (const auto& [name, v] : input->axes()) {
      const auto it = axes_.find(name);
      // An axis seen for the first time is not in the map, so it is recorded whatever its value.
      if (it != axes_.end() && it->second == v) continue;
      f.axes.emplace_back(name, v);
      axes_.insert_or_assign(name, v);
    }
    if (!(input->acceleration() == acceleration_)) {
      f.accelerationChanged = true;
      f.acceleration = acceleration_ = input->acceleration();
    }
  }
  if (const UiLayer* ui = engine_.service<UiLayer>()) {
    const int w = static_cast<int>(std::lround(ui->screenSize().x));
    const int h = static_cast<int>(std::lround(ui->screenSize().y));
    if (w != screenWidth_ || h != screenHeight_) {
      f.screenWidth = screenWidth_ = w;
      f.screenHeight = screenHeight_ = h;
    }
  }
}

void Recorder::endFrame() {
  // The step the frame ran with, after the engine's cap: given again, it runs the same.
  if (!inFrame_) return;
  inFrame_ = false;
  frame_.dt = engine_.time().unscaledDeltaTime();
  frames_ += encodeFrame(frame_);
  ++frameCount_;
}

}  // namespace sky::replay
