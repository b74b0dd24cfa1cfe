// Best times: stored on the first completion, only lowered, a missing or damaged value reads
// as no best; the level's clock stops while paused and shows the new best on the dialog; the
// level selection shows each best under its number.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_setup.h"
#include "game/flow/best_times.h"
#include "game/flow/constants.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/level_best_time.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"
#include "tests/game/game_fixture.h"
#include "tests/platform/store/temp_dir.h"

using namespace sky;

namespace {

TEST(BestTimes, StoredOnlyWhenLower) {
  struct Case {
    const char* name;
    std::optional<int32_t> stored;  // the value under "besttime3" before, or no key
    int32_t time;
    bool newBest;
    int32_t after;
  };
  for (const Case& c : {Case{"no key yet", std::nullopt, 8345, true, 8345},
                        Case{"lower", 9000, 8345, true, 8345},
                        Case{"higher is not stored", 8000, 8345, false, 8000},
                        Case{"equal is no new best", 8345, 8345, false, 8345},
                        Case{"zero is damaged", 0, 8345, true, 8345},
                        Case{"negative is damaged", -5, 8345, true, 8345},
                        Case{"a zero time stores nothing", 9000, 0, false, 9000},
                        Case{"a negative time stores nothing", std::nullopt, -1, false, 0}}) {
    // A new store for each case, so a time left by one row cannot become the best of the next.
    PreferenceStore store;
    // Without a stored value the key is not created at all, which is a different start from a
    // stored 0.
    if (c.stored) store.setInt("besttime3", *c.stored);
    EXPECT_EQ(BestTimes::record(store, 3, c.time), c.newBest) << c.name;
    // A missing key reads as 0, which is why the last row expects 0 although nothing was stored.
    EXPECT_EQ(store.getInt("besttime3"), c.after) << c.name;
    // One key if the row began with a value or a new best was written, otherwise none. A refused
    // time must not leave an empty entry behind.
    EXPECT_EQ(store.all().size(), c.stored || c.newBest ? 1u : 0u) << c.name << ": only the level's own key";
  }
}

TEST(BestTimes, MissingOrDamagedReadsAsNoBest) {
  PreferenceStore store;
  EXPECT_EQ(BestTimes::best(store, 1), std::nullopt);
  store.setInt("besttime1", 0);
  store.setInt("besttime2", -300);
  // One hundredth is the lowest time that counts as a best; 0 and anything below it read as none.
  store.setInt("besttime3", 1);
  EXPECT_EQ(BestTimes::best(store, 1), std::nullopt);
  EXPECT_EQ(BestTimes::best(store, 2), std::nullopt);
  EXPECT_EQ(BestTimes::best(store, 3), 1);
  EXPECT_EQ(BestTimes::key(12), "besttime12");
}

TEST(BestTimes, OnlyTheFifteenLevelsKeepOne) {
  PreferenceStore store;
  // Levels run from 1 to 15. The numbers just outside are refused and write no key, while 15
  // itself is accepted.
  EXPECT_FALSE(BestTimes::record(store, 0, 500));
  EXPECT_FALSE(BestTimes::record(store, 16, 500));
  EXPECT_TRUE(store.all().empty());
  EXPECT_TRUE(BestTimes::record(store, 15, 500));
}

TEST(BestTimes, FormatAndRounding) {
  // Times are whole hundredths of a second: 8345 is 83.45 s, or 1 minute and 23.45 s. Minutes are
  // not carried into hours, so 366001, which is 3660.01 s, gives 61 minutes.
  EXPECT_EQ(BestTimes::format(8345), "1:23.45");
  EXPECT_EQ(BestTimes::format(5), "0:00.05");
  EXPECT_EQ(BestTimes::format(6000), "1:00.00");
  EXPECT_EQ(BestTimes::format(366001), "61:00.01");
  EXPECT_EQ(BestTimes::format(2147483647), "357913:56.47");
  EXPECT_EQ(BestTimes::toHundredths(83.454), 8345);
  // Rounds to the nearest hundredth: 83.455 s is 8345.5 and goes up, 0.004 s is 0.4 and goes to 0.
  // A negative time becomes 0, and one too large for 32 bits stops at the highest value instead of
  // wrapping.
  EXPECT_EQ(BestTimes::toHundredths(83.455), 8346);
  EXPECT_EQ(BestTimes::toHundredths(0.004), 0);
  EXPECT_EQ(BestTimes::toHundredths(-2.0), 0);
  EXPECT_EQ(BestTimes::toHundredths(1e12), 2147483647);
}

// The outcome holder, the keeper and its label, timed at the fixture's 1/60 s frames.
struct TimedLevel : GameFixture {
  GameCompleteScript* outcome = nullptr;
  LevelBestTime* keeper = nullptr;
  SceneObject* label = nullptr;
  explicit TimedLevel(int32_t level) {
    // The level number is stored before the outcome and the keeper exist, so they find it from
    // their first frame on.
    store->setInt("levelno", level);
    SceneObject* complete = hidden("complete");
    outcome = engine->scene().create("outcome")->addComponent<GameCompleteScript>();
    outcome->LevelCompDialog = refTo(complete);
    outcome->LevelFailDialog = refTo(hidden("fail"));
    // The label is a child of the completion dialog, so it shows in the tree only when it is
    // active itself and the dialog is open.
    label = engine->scene().create("NewBest", complete);
    label->addComponent<TextLabel>();
    keeper = engine->scene().create("keeper")->addComponent<LevelBestTime>();
    keeper->gamecond = refTo(outcome);
    keeper->newBest = refTo(label);
    // One frame lets the components start before a test changes anything. It does not count
    // towards the time.
    engine->runFrame();
  }
  // Plays `frames` frames with the countdown running, then completes the level.
  void playAndComplete(int frames) {
    // The flag is static and stays on after this call; it is what lets the keeper's clock run.
    Constants::starttime = true;
    engine->runFrames(frames);
    outcome->LevelComplete();
    // The frame after the completion adds nothing to the time: 600 frames at 1/60 s store 1000,
    // where 601 would round to 1002.
    engine->runFrame();
  }
  std::string labelText() const { return label->getComponent<TextLabel>()->text; }
};

TEST(LevelBestTime, FirstCompletionStoresAndShowsTheNewBest) {
  TimedLevel f(4);
  EXPECT_FALSE(f.label->active());
  f.playAndComplete(600);  // 10 s
  EXPECT_EQ(f.store->getInt("besttime4"), 1000);
  EXPECT_EQ(f.store->getInt("levelno"), 5);  // the completion moved on; the time is level 4's
  EXPECT_TRUE(f.label->activeInTree());
  EXPECT_EQ(f.labelText(), "New best time: 0:10.00");
  // The clock stops with the outcome decided.
  f.engine->runFrames(60);
  // Sixty more frames would bring a running clock to 11 s.
  EXPECT_NEAR(f.keeper->elapsed(), 10.0, 1e-5);
}

TEST(LevelBestTime, ASlowerRunKeepsTheBestAndShowsNoLabel) {
  TimedLevel f(4);
  // Set after the keeper's first frame, so the time must be compared with what the store holds
  // later than that. The run takes 1000 hundredths and does not beat 900.
  f.store->setInt("besttime4", 900);
  f.playAndComplete(600);
  EXPECT_EQ(f.store->getInt("besttime4"), 900);
  EXPECT_FALSE(f.label->active());
}

TEST(LevelBestTime, PauseAndTheWaitForTheObjectiveDoNotCount) {
  TimedLevel f(2);
  f.engine->runFrames(120);  // objective still up: the clock waits with the countdown
  Constants::starttime = true;
  f.engine->runFrames(120);
  f.engine->time().setTimeScale(0.0f);
  f.engine->runFrames(300);
  f.engine->time().setTimeScale(1.0f);
  f.playAndComplete(60);
  // Only 120 + 60 frames count, which is 3 s or 300 hundredths. The 120 frames before the start
  // flag and the 300 at time scale 0 add nothing.
  EXPECT_EQ(f.store->getInt("besttime2"), 300);
}

TEST(LevelBestTime, AFailedLevelStoresNothing) {
  TimedLevel f(2);
  Constants::starttime = true;
  f.engine->runFrames(60);
  f.outcome->LevelFail();
  f.outcome->LevelComplete();  // ignored after the failure
  f.engine->runFrames(2);
  // Asks for the key itself, because a stored 0 and a missing key would read the same through
  // getInt.
  EXPECT_FALSE(f.store->hasKey("besttime2"));
  EXPECT_FALSE(f.label->active());
}

TEST(LevelSelectionBestTimes, ShownUnderTheLevelsNumber) {
  test::TempDir save;
  {
    // The store lives in its own block and is flushed, so the values are on disk and this copy is
    // gone before the game opens the same directory.
    PreferenceStore store(save.path());
    store.setInt("unlocklevelno", 4);
    store.setInt("besttime1", 8345);
    store.setInt("besttime3", 5);
    store.setInt("besttime2", -7);  // damaged: no best
    ASSERT_TRUE(store.flush());
  }
  // The ads state belongs to the process, not to the game, so it is reset before and after to keep
  // other tests in the same run apart from this one.
  AdsManager::resetProcessState();
  app::Game game;
  app::Options o;
  o.headless = true;
  o.saveDir = save.path().string();
  o.scene = 2;
  o.sceneGiven = true;
  std::string error;
  ASSERT_TRUE(app::buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/assets", game, error)) << error;
  game.engine->runFrames(2);
  auto text = [&](int level) {
    SceneObject* label = game.engine->scene().findPath("LevelCanvas/Grid/Level" + std::to_string(level) + "/BestTime");
    EXPECT_NE(label, nullptr) << level;
    // A missing label is reported above and then gives "?", which matches no expected text, so the
    // test fails without following a null pointer.
    return label != nullptr ? label->getComponent<TextLabel>()->text : std::string("?");
  };
  EXPECT_EQ(text(1), "1:23.45");
  EXPECT_EQ(text(2), "");
  EXPECT_EQ(text(3), "0:00.05");
  // Level 15 has no stored time and level 2 a damaged one; both leave the label empty.
  EXPECT_EQ(text(15), "");
  // The engine goes before the reset, so no game is still running on the ads state when it is
  // cleared.
  game.engine.reset();
  AdsManager::resetProcessState();
}

}  // namespace
