/*
 * Notes the cash balance on the first frame, then checks after each frame whether the level is
 * completed. When it is, the three labels are written once, and shown_ blocks further writes.
 */
#include "game/mission/level_summary.h"

#include <string>

#include "game/flow/best_times.h"
#include "game/flow/save_keys.h"
#include "game/mission/checkparking.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

namespace {
// Widened to 64 bits so that subtracting two balances cannot overflow.
int64_t balance(const ScriptApi& game) { return game.store().getInt(SaveKeys::Cash); }

void write(const Ref<TextLabel>& to, std::string text) {
  if (TextLabel* label = to.get()) label->text = std::move(text);
}
}  // namespace

void LevelSummary::onFirstFrame() { startCash_ = balance(game()); }

void LevelSummary::onAfterFrame() {
  const GameCompleteScript* outcome = gamecond.get();
  if (shown_ || outcome == nullptr || !outcome->completed()) return;
  shown_ = true;
  write(passengers, std::to_string(checkparking::passengerloadcount));
  // Spending in the level (none today) would show as a loss rather than wrap.
  const int64_t earned = balance(game()) - startCash_;
  // A negative number brings its own sign, so only the others need one: 1500 gives "+1500" and
  // -200 gives "-200".
  std::string earnedText = earned >= 0 ? "+" : "";
  earnedText += std::to_string(earned);
  write(cash, earnedText);
  const LevelBestTime* clock = bestTime.get();
  write(time, clock != nullptr ? BestTimes::format(BestTimes::toHundredths(clock->elapsed())) : "-");
}

}  // namespace sky
