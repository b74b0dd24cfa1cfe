// Level outcome: the done guard, the progress writes, the crash offer; and the countdown's
// label, expiry and fail.
#include <gtest/gtest.h>

#include <memory>

#include "game/flow/constants.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/timeer_script.h"
#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

struct Outcome : GameFixture {
  GameCompleteScript* outcome = nullptr;
  SceneObject *complete = nullptr, *fail = nullptr, *crash = nullptr;
  Outcome() {
    complete = hidden("complete");
    fail = hidden("fail");
    crash = hidden("crash");
    outcome = engine->scene().create("outcome")->addComponent<GameCompleteScript>();
    outcome->LevelCompDialog = refTo(complete);
    outcome->LevelFailDialog = refTo(fail);
    outcome->CrashedDialoge = refTo(crash);
    engine->runFrame();
  }
};

TEST(Outcome, ProgressWritesOnCompletion) {
  struct Case {
    int level, unlocked, wantLevel, wantUnlocked;
  };
  // Level 15 wraps to 1; the highest unlocked level opens the next; an earlier one does not.
  for (Case c : {Case{15, 15, 1, 15}, Case{4, 4, 5, 5}, Case{2, 6, 3, 6}}) {
    Outcome f;
    f.store->setInt("levelno", c.level);
    f.store->setInt("unlocklevelno", c.unlocked);
    f.outcome->LevelComplete();
    EXPECT_EQ(f.store->getInt("levelno"), c.wantLevel) << c.level;
    EXPECT_EQ(f.store->getInt("unlocklevelno"), c.wantUnlocked) << c.level;
    EXPECT_TRUE(f.complete->active());
    EXPECT_TRUE(Constants::LevelOver);
    EXPECT_EQ(f.engine->time().timeScale(), 1.0f);  // the level runs on behind the dialog
  }
}

TEST(Outcome, OnlyTheFirstOutcomeCounts) {
  Outcome f;
  f.store->setInt("levelno", 3);
  f.outcome->LevelComplete();
  f.outcome->LevelFail();
  EXPECT_FALSE(f.fail->active());
  EXPECT_EQ(f.engine->time().timeScale(), 1.0f);

  Outcome g;
  g.store->setInt("levelno", 3);
  g.outcome->LevelFail();
  EXPECT_EQ(g.engine->time().timeScale(), 0.0f);
  g.outcome->LevelComplete();
  EXPECT_FALSE(g.complete->active());
  EXPECT_EQ(g.store->getInt("levelno"), 3);
}

TEST(Outcome, CrashWithoutVideoFailsAndWithVideoOffersContinue) {
  Outcome f;
  f.setRewardedReady(false);
  f.outcome->Crashed();
  EXPECT_TRUE(f.fail->active());
  EXPECT_FALSE(f.crash->active());

  Outcome g;
  g.setRewardedReady(true);
  g.store->setInt("levelno", 1);
  g.outcome->LevelComplete();
  g.outcome->Crashed();  // not guarded by done
  EXPECT_TRUE(g.crash->active());
  EXPECT_EQ(g.engine->time().timeScale(), 0.0f);
}

struct Countdown : Outcome {
  TimeerScript* timer = nullptr;
  TextLabel* label = nullptr;
  SceneObject* controls = nullptr;
  Countdown() {
    auto* t = engine->scene().create("time");
    label = t->addComponent<TextLabel>();
    controls = engine->scene().create("controls");
    timer = engine->scene().create("timer")->addComponent<TimeerScript>();
    timer->time = refTo(t);
    timer->gamecond = refTo(outcome);
    timer->controls = refTo(controls);
    Constants::ClearFlags();
    engine->runFrame();
  }
};

TEST(Countdown, WaitsForStartThenCountsAndExpires) {
  Countdown f;
  f.engine->runFrames(30);
  EXPECT_EQ(f.label->text, "");  // not started: the label keeps its text
  Constants::starttime = true;
  f.engine->runFrame();
  EXPECT_EQ(f.label->text, "09 : 58");
  // About 58 s later the minute turns over, straight from 09 : 01 to 08 : 59.
  const double start = f.engine->time().time();
  std::string before;
  while (f.label->text[1] == '9' && f.engine->time().time() < start + 70.0) {
    before = f.label->text;
    f.engine->runFrame();
  }
  EXPECT_EQ(before, "09 : 01");
  EXPECT_EQ(f.label->text, "08 : 59");
  EXPECT_NEAR(f.engine->time().time() - start, 58.0, 0.05);
  // Run to the end: about 580 s of counting, then the fail 1.2 s later.
  while (f.controls->active() && f.engine->time().time() < 700.0) f.engine->runFrame();
  EXPECT_EQ(f.label->text, "00 : 00");
  EXPECT_NEAR(f.engine->time().time(), 580.0, 3.0);
  const double expiredAt = f.engine->time().time();
  while (!f.fail->active() && f.engine->time().time() < expiredAt + 5.0) f.engine->runFrame();
  EXPECT_NEAR(f.engine->time().time() - expiredAt, 1.2, 0.05);
  // Frozen by the failure: no pile of fail routines while the dialog stays up.
  const size_t routines = f.engine->routines().liveCount();
  f.engine->runFrames(300);
  EXPECT_LE(f.engine->routines().liveCount(), routines + 1);
}

TEST(Countdown, SecondsNeverShowBelowZeroAfterACompletion) {
  Countdown f;
  f.store->setInt("levelno", 2);
  Constants::starttime = true;
  f.timer->min = 0;
  f.timer->sec = 3.0f;
  f.outcome->LevelComplete();
  f.engine->runSeconds(6.0);
  EXPECT_EQ(f.label->text, "00 : 00");
  EXPECT_FALSE(f.fail->active());  // LevelFail after a completion does nothing
}

}  // namespace
