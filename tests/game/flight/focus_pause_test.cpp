// Losing the focus in the real game: a level in play pauses as the back key does and the save
// is on disk before another frame runs; over the crash offer and after the level ended it
// does not pause; coming back leaves it paused.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_setup.h"
#include "game/flight/game_control.h"
#include "game/flow/game_complete_script.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "platform/store/prefs_format.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

struct FocusLevel {
  test::TempDir save;
  app::Game game;
  GameControl* hud = nullptr;
  GameCompleteScript* outcome = nullptr;
  AdsManager* ads = nullptr;
  bool ok = false;

  FocusLevel() {
    AdsManager::resetProcessState();
    app::Options o;
    o.headless = true;
    o.saveDir = save.path().string();
    o.level = 1;
    std::string error;
    ok = app::buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/assets", game, error);
    EXPECT_TRUE(ok) << error;
    if (!ok) return;
    Engine& e = *game.engine;
    // The ads manager comes from the start-up scene in a real run; here it joins the level.
    ads = e.scene().create("Adsmanager")->addComponent<AdsManager>();
    e.runFrames(2);
    SceneObject* logic = e.scene().findPath("GameLogic");
    ok = logic != nullptr && (hud = logic->getComponent<GameControl>()) != nullptr &&
         (outcome = logic->getComponent<GameCompleteScript>()) != nullptr;
    EXPECT_TRUE(ok) << "no GameLogic with the HUD and outcome scripts";
    if (!ok) return;
    hud->objectiveok();
    e.runFrames(30);
  }
  ~FocusLevel() {
    game.engine.reset();
    AdsManager::resetProcessState();
  }
  Engine& engine() { return *game.engine; }
  bool pauseShown() const { return hud->pauseDialoge && hud->pauseDialoge->active(); }
  // Ads asked to show so far (any network, any format).
  int adShows() const {
    int n = 0;
    for (const AdCall& c : game.engine->service<AdSandbox>()->calls()) {
      std::string call = c.call;
      for (char& ch : call) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      n += call.find("show") != std::string::npos;
    }
    return n;
  }
  // What the save file on disk holds now.
  prefs::Values onDisk() const {
    std::ifstream in(save.path() / "prefs.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    prefs::Values v;
    std::string reason;
    EXPECT_TRUE(prefs::decode(text.str(), v, reason)) << reason;
    return v;
  }
};

TEST(FocusPause, InPlayPausesAndTheSaveIsOnDiskAtOnce) {
  FocusLevel f;
  ASSERT_TRUE(f.ok);
  ASSERT_FALSE(f.pauseShown());
  ASSERT_EQ(f.engine().time().timeScale(), 1.0f);
  // A write of this frame that the frame's end has not put on disk yet.
  f.game.store->setInt("cash", 4321);
  ASSERT_NE(f.onDisk()["cash"], 4321);
  const int showsBefore = f.adShows();
  f.engine().setFocus(false);
  EXPECT_EQ(f.onDisk()["cash"], 4321) << "the save waited for a frame";
  f.engine().runFrame();
  EXPECT_TRUE(f.pauseShown());
  EXPECT_EQ(f.engine().time().timeScale(), 0.0f);
  // Nobody is there to see an interstitial: the back key's pause asks for one, this one not.
  f.engine().runFrames(3);
  EXPECT_EQ(f.adShows(), showsBefore);
  // Back in front: still paused until the player resumes.
  f.engine().setFocus(true);
  f.engine().runFrames(30);
  EXPECT_TRUE(f.pauseShown());
  EXPECT_EQ(f.engine().time().timeScale(), 0.0f);
  f.hud->ResumeButtonClicked(nullptr);
  f.engine().runFrame();
  EXPECT_FALSE(f.pauseShown());
  EXPECT_EQ(f.engine().time().timeScale(), 1.0f);
  // Losing the focus again pauses again; the back key's pause, for contrast, shows an ad.
  f.engine().setFocus(false);
  f.engine().runFrame();
  EXPECT_TRUE(f.pauseShown());
  f.hud->ResumeButtonClicked(nullptr);
  f.engine().runFrame();
  const int showsBeforeBack = f.adShows();
  f.game.input->tapKey(Key::Escape);
  f.engine().runFrames(3);
  EXPECT_TRUE(f.pauseShown());
  EXPECT_GT(f.adShows(), showsBeforeBack);
}

TEST(FocusPause, NotOverTheCrashOfferNorAfterTheLevelEnded) {
  struct Case {
    const char* name;
    std::function<void(FocusLevel&)> reach;
    float timeScale;  // what the state itself set
  };
  const Case cases[] = {
      {"crash offer",
       [](FocusLevel& f) {
         f.ads->CheckRewardedVideoIsAvailable();  // starts the loads
         for (int i = 0; i < 600 && !f.ads->CheckRewardedVideoIsAvailable(); ++i) f.engine().runFrame();
         f.outcome->Crashed();
         ASSERT_TRUE(f.hud->CrashedDialoge->active()) << "no video loaded for the offer";
       },
       0.0f},
      {"level completed", [](FocusLevel& f) { f.outcome->LevelComplete(); }, 1.0f},
      {"level failed", [](FocusLevel& f) { f.outcome->LevelFail(); }, 0.0f},
  };
  for (const Case& c : cases) {
    FocusLevel f;
    ASSERT_TRUE(f.ok) << c.name;
    c.reach(f);
    f.engine().runFrame();
    f.game.store->setInt("cash", 999);
    f.engine().setFocus(false);
    EXPECT_EQ(f.onDisk()["cash"], 999) << c.name << ": the save is written out all the same";
    f.engine().runFrames(3);
    EXPECT_FALSE(f.pauseShown()) << c.name;
    EXPECT_EQ(f.engine().time().timeScale(), c.timeScale) << c.name;
  }
}

}  // namespace
}  // namespace sky
