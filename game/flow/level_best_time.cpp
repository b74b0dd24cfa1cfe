#include "game/flow/level_best_time.h"

#include "game/flow/best_times.h"
#include "game/flow/constants.h"
#include "game/flow/press_look.h"
#include "game/flow/save_keys.h"
#include "platform/core/time.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

void LevelBestTime::onFirstFrame() {
  level_ = game().store().getInt(SaveKeys::LevelNo);
  screens::show(newBest, false);
}

void LevelBestTime::onFrame() {
  // The clock runs with the countdown and stops when the outcome is decided.
  if (Constants::starttime && !Constants::LevelOver && !recorded_) elapsed_ += static_cast<double>(game().time().deltaTime());
}

void LevelBestTime::onAfterFrame() {
  // After the routines of the frame: the completion comes 1.5 s after the drop-off.
  const GameCompleteScript* outcome = gamecond.get();
  if (recorded_ || outcome == nullptr || !outcome->completed()) return;
  recorded_ = true;
  const int32_t time = BestTimes::toHundredths(elapsed_);
  if (!BestTimes::record(game().store(), level_, time)) return;
  if (SceneObject* label = newBest.get()) {
    if (auto* text = label->getComponent<TextLabel>()) text->text = "New best time: " + BestTimes::format(time);
    label->setActive(true);
  }
}

}  // namespace sky
