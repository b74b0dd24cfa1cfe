#pragma once
// The level countdown: 9 min 59 s, each displayed minute lasting about 58 s of game time; at
// 00 : 00 it hides the controls and fails the level 1.2 s later.
#include <cstdint>
#include <utility>

#include "game/flow/game_complete_script.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/ui/shown_value.h"

namespace sky {

class TimeerScript : public Component {
 public:
  int32_t min = 9;
  float sec = 59.0f;
  Ref<SceneObject> time;  // carries the label that shows the countdown
  Ref<GameCompleteScript> gamecond;
  Ref<SceneObject> controls;

  void onFirstFrame() override;
  void onFrame() override;

  static void reflect(TypeBuilder<TimeerScript>& t);

 private:
  DelayedRoutine failAfterDelay();
  bool failPending_ = false;
  ShownValue<std::pair<int32_t, int32_t>> shown_;  // minutes and seconds on the label
};

}  // namespace sky
