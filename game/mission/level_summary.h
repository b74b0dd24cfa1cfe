#pragma once
// Fills the summary beside the level-complete dialog once the level is completed: the
// passengers carried, the cash earned in this level and the time it took (the best-time
// keeper's clock).
#include <cstdint>

#include "game/flow/game_complete_script.h"
#include "game/flow/level_best_time.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class TextLabel;

class LevelSummary : public Component {
 public:
  Ref<GameCompleteScript> gamecond;
  Ref<LevelBestTime> bestTime;
  Ref<TextLabel> passengers;
  Ref<TextLabel> cash;
  Ref<TextLabel> time;

  void onFirstFrame() override;
  void onAfterFrame() override;

  bool shown() const { return shown_; }

  static void reflect(TypeBuilder<LevelSummary>& t);

 private:
  int64_t startCash_ = 0;  // the balance when the level began
  bool shown_ = false;
};

}  // namespace sky
