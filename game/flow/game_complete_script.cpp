/*
 * Ends the level: shows the matching dialog, saves progress on a completion and calls for an ad.
 * The first completion or failure sets done, and later ones return at once. LevelOver also stops
 * the clock of LevelBestTime, which then waits for completed().
 */
#include "game/flow/game_complete_script.h"

#include "ads/ads_access.h"
#include "game/flow/constants.h"
#include "game/flow/press_look.h"
#include "game/flow/save_keys.h"
#include "platform/core/time.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"

namespace sky {

namespace {
using screens::show;
}  // namespace

void GameCompleteScript::LevelComplete() {
  if (done) return;
  Constants::LevelOver = true;
  show(LevelCompDialog, true);
  {
    PreferenceStore* store = &game().store();
    const int32_t level = store->getInt(SaveKeys::LevelNo);
    // The last level leads back to level 1 and leaves the unlock mark alone.
    if (level == 15) {
      store->setInt(SaveKeys::LevelNo, 1);
    } else {
      // Only finishing the newest open level opens another: with 7 unlocked, replaying 3 leaves 7
      // and moves LevelNo to 4.
      if (store->getInt(SaveKeys::UnlockLevelNo) == level) {
        store->setInt(SaveKeys::UnlockLevelNo, math::addSaturated(level, 1));
      }
      store->setInt(SaveKeys::LevelNo, math::addSaturated(level, 1));
    }
  }
  ads::ShowZelvoAd();
  done = true;
  completed_ = true;
}

void GameCompleteScript::LevelFail() {
  if (done) return;
  show(LevelFailDialog, true);
  Constants::LevelOver = true;
  ads::ShowZelvoAd();
  game().time().setTimeScale(0.0f);
  done = true;
}

void GameCompleteScript::TimeUp() {
  if (done) return;
  ads::ShowZelvoAd();
  show(LevelFailDialog, true);
  Constants::LevelOver = true;
  game().time().setTimeScale(0.0f);
  done = true;
}

void GameCompleteScript::Crashed() {
  // Not guarded by `done`: a crash after a completion still offers the video.
  if (ads::CheckRewardedVideoIsAvailable()) {
    // Leaves done and LevelOver untouched, so the level is still undecided while the offer is up.
    show(CrashedDialoge, true);
    game().time().setTimeScale(0.0f);
  } else {
    LevelFail();
  }
}

// The outcome can be decided during the wait; LevelFail then finds done set and does nothing.
DelayedRoutine GameCompleteScript::gameFail() {
  co_await wait(1.2f);
  LevelFail();
}

}  // namespace sky
