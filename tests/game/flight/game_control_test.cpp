// The level HUD's script on a small hand-built level: the indicators' blink and the one toggle
// they share, the lift lever, the back key's pause and where it is refused, the gear, and the
// crash dialog's two buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flight/game_control.h"
#include "game/flight/helicopter_controller.h"
#include "game/flow/game_complete_script.h"
#include "platform/ui/slider.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

EngineConfig hundredthFrames() {
  EngineConfig cfg;
  cfg.frameDt = 0.01f;
  return cfg;
}

struct Hud : GameFixture {
  GameControl* gc = nullptr;
  GameCompleteScript* outcome = nullptr;
  HelicopterController* heli = nullptr;
  Slider* lever = nullptr;
  SceneObject *gearDrive = nullptr, *gearReverse = nullptr, *pause = nullptr, *crash = nullptr,
             *fail = nullptr, *signals = nullptr, *rightLamp = nullptr, *leftLamp = nullptr,
             *leftBtn = nullptr, *rightBtn = nullptr, *hazardBtn = nullptr, *engineSound = nullptr;

  Hud() : GameFixture(hundredthFrames()) {
    Scene& s = engine->scene();
    gearDrive = s.create("GearDrive");
    gearReverse = hidden("GearReverse");
    pause = hidden("PauseDialog");
    crash = hidden("CrashDialog");
    fail = hidden("FailDialog");
    SceneObject* bus = s.create("Bus");
    heli = bus->addComponent<HelicopterController>();
    signals = s.create("carsignals", bus);
    rightLamp = hidden("RightLamp", signals);
    leftLamp = hidden("LeftLamp", signals);
    engineSound = hidden("EngineSound", bus);
    leftBtn = hidden("LeftOn");
    rightBtn = hidden("RightOn");
    hazardBtn = hidden("HazardOn");
    lever = s.create("Lever")->addComponent<Slider>();
    lever->minValue = -1.0f;  // down, rest, up
    outcome = s.create("Outcome")->addComponent<GameCompleteScript>();
    outcome->LevelFailDialog = refTo(fail);
    outcome->CrashedDialoge = refTo(crash);
    gc = s.create("HUD")->addComponent<GameControl>();
    gc->gearDrive = refTo(gearDrive);
    gc->gearReverse = refTo(gearReverse);
    gc->pauseDialoge = refTo(pause);
    gc->CrashedDialoge = refTo(crash);
    gc->leftSignalActiveBtn = refTo(leftBtn);
    gc->rightSignalActiveBtn = refTo(rightBtn);
    gc->parkingSignalActiveBtn = refTo(hazardBtn);
    gc->heliControls = refTo(lever);
    gc->gamecond = refTo(outcome);
    gc->HeliSound = refTo(engineSound);
    gc->setDefaultControls(bus);
    engine->runFrame();
    sandbox->clearCalls();
  }

  // Runs on to `t` seconds of game time after `from` (frames of 0.01 s). Capped, so a clock
  // left frozen fails the test instead of hanging it.
  void runTo(double from, double t) {
    for (int frames = 0; engine->time().time() < from + t - 1e-6; ++frames) {
      if (frames > 100 * (t + 1.0)) {
        ADD_FAILURE() << "game time stands still at " << engine->time().time();
        return;
      }
      engine->runFrame();
    }
  }
  int calls(const std::string& text) {
    int n = 0;
    for (const AdCall& c : sandbox->calls()) n += c.text().rfind(text, 0) == 0 ? 1 : 0;
    return n;
  }
  // Rewarded videos shown, whichever network showed them.
  int videoShows() {
    return calls("fb rewarded.show") + calls("applovin showRewardedInterstitial") +
           calls("admob rewarded.show") + calls("zelvo show rewardedVideo");
  }
  void crashWithOffer() {
    setRewardedReady(true);
    outcome->Crashed();
    ASSERT_TRUE(crash->active());
    sandbox->clearCalls();
  }
};

TEST(GameControlIndicators, ALampBlinksThreeTenthsLitAndHalfASecondDark) {
  Hud h;
  h.gc->leftSignal(nullptr);
  const double t0 = h.engine->time().time();
  struct Sample {
    double at;
    bool lit;
  };
  // Two whole cycles of 0.8 s: lit from 0 to 0.3, dark to 0.8, lit again.
  // Each wait ends on the first frame at or after its time, so later cycles may start a frame
  // or two late: the samples keep clear of the edges.
  for (Sample s : {Sample{0.02, true}, Sample{0.28, true}, Sample{0.32, false}, Sample{0.78, false},
                   Sample{0.85, true}, Sample{1.1, true}, Sample{1.17, false}, Sample{1.58, false},
                   Sample{1.68, true}}) {
    h.runTo(t0, s.at);
    EXPECT_EQ(h.leftLamp->active(), s.lit) << "at " << s.at;
    EXPECT_EQ(h.leftBtn->active(), s.lit) << "at " << s.at;
    EXPECT_FALSE(h.rightLamp->active()) << "at " << s.at;
  }
  EXPECT_TRUE(h.signals->active());
}

TEST(GameControlIndicators, AnyIndicatorButtonStopsARunningBlinkAndTheNextPressStartsIt) {
  Hud h;
  h.gc->leftSignal(nullptr);
  h.engine->runSeconds(0.1);
  ASSERT_TRUE(h.leftLamp->active());
  // Right while left blinks: everything goes dark and nothing starts.
  h.gc->rightSignal(nullptr);
  for (int i = 0; i < 200; ++i) {
    h.engine->runFrame();
    ASSERT_FALSE(h.leftLamp->active() || h.rightLamp->active() || h.leftBtn->active() ||
                 h.rightBtn->active())
        << "frame " << i;
  }
  h.gc->rightSignal(nullptr);
  h.engine->runSeconds(0.1);
  EXPECT_TRUE(h.rightLamp->active());
  EXPECT_TRUE(h.rightBtn->active());
  EXPECT_FALSE(h.leftLamp->active());

  // The hazard lights turn the right blink off; pressed again they light both lamps and blink
  // the whole group.
  h.gc->ParkingSignal(nullptr);
  h.engine->runSeconds(0.1);
  EXPECT_FALSE(h.rightLamp->active());
  EXPECT_FALSE(h.hazardBtn->active());
  h.gc->ParkingSignal(nullptr);
  h.engine->runSeconds(0.1);
  EXPECT_TRUE(h.signals->active());
  EXPECT_TRUE(h.rightLamp->active() && h.leftLamp->active());
  EXPECT_TRUE(h.hazardBtn->active());
  h.engine->runSeconds(0.4);
  EXPECT_FALSE(h.signals->active());
  EXPECT_TRUE(h.rightLamp->active() && h.leftLamp->active());
}

TEST(GameControl, LeverSetsOneLiftFlagAndOnlyLettingGoClearsThem) {
  Hud h;
  struct Step {
    float value;
    bool up, down;
  };
  // Resting at 0 keeps whichever flag was set last.
  for (Step s : {Step{0.4f, true, false}, Step{0.0f, true, false}, Step{-1.0f, false, true},
                 Step{0.0f, false, true}, Step{1.0f, true, false}}) {
    h.lever->setValue(s.value);
    h.engine->runFrame();
    EXPECT_EQ(h.heli->LiftUp, s.up) << s.value;
    EXPECT_EQ(h.heli->LiftDown, s.down) << s.value;
  }
  h.gc->LiftUnPressed();
  EXPECT_EQ(h.lever->value(), 0.0f);
  EXPECT_FALSE(h.heli->LiftUp);
  EXPECT_FALSE(h.heli->LiftDown);
}

TEST(GameControl, BackKeyPausesOnlyWhilePlayGoesOn) {
  struct Case {
    const char* when;
    bool paused, over, crashOffer, pauses;
  };
  for (Case c : {Case{"in play", false, false, false, true}, Case{"paused", true, false, false, false},
                 Case{"level over", false, true, false, false},
                 Case{"crash offer up", false, false, true, false}}) {
    Hud h;
    if (c.crashOffer) h.crashWithOffer();
    h.pause->setActive(c.paused);
    Constants::LevelOver = c.over;
    const float scaleBefore = h.engine->time().timeScale();
    h.input->tapKey(Key::Escape);
    h.engine->runFrame();
    EXPECT_EQ(h.calls("chartboost hasInterstitial"), c.pauses ? 1 : 0) << c.when;
    if (c.pauses) {
      EXPECT_TRUE(h.pause->active()) << c.when;
      EXPECT_EQ(h.engine->time().timeScale(), 0.0f) << c.when;
    } else {
      EXPECT_EQ(h.pause->active(), c.paused) << c.when;
      EXPECT_EQ(h.engine->time().timeScale(), scaleBefore) << c.when;
    }
  }
}

TEST(GameControl, GearAlternatesAndOnlyReverseWritesItsLine) {
  Hud h;
  h.engine->log().takeNew();
  h.gc->GearPress();
  EXPECT_FALSE(h.gearDrive->active());
  EXPECT_TRUE(h.gearReverse->active());
  EXPECT_EQ(h.engine->log().takeNew(), (std::vector<std::string>{"1"}));
  h.gc->GearPress();
  EXPECT_TRUE(h.gearDrive->active());
  EXPECT_FALSE(h.gearReverse->active());
  EXPECT_TRUE(h.engine->log().takeNew().empty());
}

TEST(GameControlCrash, CancelClosesTheOfferAndFailsTheLevel) {
  Hud h;
  h.crashWithOffer();
  h.gc->Cancel();
  EXPECT_FALSE(h.crash->active());
  EXPECT_TRUE(h.fail->active());
  EXPECT_TRUE(Constants::LevelOver);
  EXPECT_EQ(h.engine->time().timeScale(), 0.0f);
  EXPECT_EQ(h.videoShows(), 0);
}

TEST(GameControlCrash, WatchVideoShowsOneVideoAndPlayGoesOnAtOnce) {
  Hud h;
  h.crashWithOffer();
  h.gc->WatchVideo();
  EXPECT_FALSE(h.crash->active());
  EXPECT_FALSE(h.fail->active());
  EXPECT_FALSE(Constants::LevelOver);
  EXPECT_EQ(h.engine->time().timeScale(), 1.0f);
  EXPECT_EQ(h.videoShows(), 1);
  EXPECT_TRUE(h.engineSound->active());
  // Granted when asked: the video's end changes nothing, and the level plays on.
  h.engine->runSeconds(12.0);
  EXPECT_FALSE(h.fail->active());
  EXPECT_EQ(h.videoShows(), 1);
}

TEST(GameControlCrash, EngineSoundComesBackTwentySecondsAfterAContinue) {
  Hud h;
  h.crashWithOffer();
  h.gc->WatchVideo();
  const double t0 = h.engine->time().time();
  h.engineSound->setActive(false);  // as a second crash would
  h.runTo(t0, 19.9);
  EXPECT_FALSE(h.engineSound->active());
  h.runTo(t0, 20.1);
  EXPECT_TRUE(h.engineSound->active());

  // An indicator press within the 20 s stops the pending re-enable.
  Hud g;
  g.crashWithOffer();
  g.gc->WatchVideo();
  g.engineSound->setActive(false);
  g.engine->runSeconds(5.0);
  g.gc->leftSignal(nullptr);
  g.engine->runSeconds(20.0);
  EXPECT_FALSE(g.engineSound->active());
}

TEST(GameControlCrash, WatchVideoWithoutAVideoFailsTheLevel) {
  Hud h;
  // The offer is up, but by the time of the tap no network has a video.
  h.setRewardedReady(false);
  h.crash->setActive(true);
  h.engine->time().setTimeScale(0.0f);
  h.gc->WatchVideo();
  EXPECT_FALSE(h.crash->active());
  EXPECT_TRUE(h.fail->active());
  EXPECT_FALSE(h.engineSound->active());
  EXPECT_EQ(h.videoShows(), 0);
}

}  // namespace
