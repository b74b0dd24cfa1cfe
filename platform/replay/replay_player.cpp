/*
 * Feeds a recorded run back into the engine, one frame per playFrame call. current_ points at the
 * frame only while runFrame is running; beginFrame reads it there and otherwise leaves the Input
 * alone. The replay is held by reference and must outlive the player.
 */
#include "platform/replay/replay_player.h"

#include "platform/adnet/ad_sandbox.h"
#include "platform/ui/ui_layer.h"

namespace sky::replay {

bool Player::playFrame() {
  if (next_ >= replay_.frames.size() || engine_.quitRequested()) return false;
  const Frame& f = replay_.frames[next_++];
  // These go in before the frame starts, in their recorded order.
  for (const Action& a : f.before) {
    switch (a.kind) {
      case Action::Kind::Focus: engine_.setFocus(a.focused); break;
      case Action::Kind::Tap:
        if (UiLayer* ui = engine_.service<UiLayer>()) ui->tapAt(a.at);
        break;
      case Action::Kind::AdClose:
        if (AdSandbox* s = AdSandbox::current()) s->overlays().closeTop(AdAction::CloseButton);
        break;
    }
  }
  current_ = &f;
  engine_.runFrame(f.dt);
  current_ = nullptr;
  return true;
}

void Player::beginFrame() {
  Input* input = engine_.service<Input>();
  if (current_ == nullptr || input == nullptr) return;
  input->replacePending(current_->input);
  // Only changes were recorded, so skipping a frame would leave later ones with stale axes.
  for (const auto& [name, v] : current_->axes) input->setAxis(name, v);
  if (current_->accelerationChanged) input->setAcceleration(current_->acceleration);
  if (current_->screenWidth > 0) {
    if (UiLayer* ui = engine_.service<UiLayer>()) ui->setScreenSize(current_->screenWidth, current_->screenHeight);
  }
}

}  // namespace sky::replay
