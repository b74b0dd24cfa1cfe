// The game's ad entry points on the shipped scenes, driven by taps and the back key from the
// start-up scene: the menu's banner, Play -> FB, the level selection and the exit ->
// AppLovin, pause -> Chartboost, the level's end -> Zelvo, no banner in a level, and the back
// key ending the ad on top instead of reaching the screen under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "app/game_setup.h"
#include "game/flow/constants.h"
#include "game/mission/checkparking.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

namespace sky {
namespace {

constexpr int kMenu = 1;
constexpr int kLevelSelection = 2;
constexpr int kLevel = 5;

class GameAds : public ::testing::Test {
 protected:
  void SetUp() override {
    AdsManager::resetProcessState();
    Constants::ClearFlags();
    checkparking::parksucces = false;
    checkparking::passengerloadcount = 0;
    app::registerAllTypes();
    AssemblyConfig cfg;
    cfg.adsMode = "fill";
    cfg.assetsDir = std::string(SKYBUS_SOURCE_DIR) + "/assets";
    AssembledEngine built = assembleEngine(cfg);
    ASSERT_TRUE(built.ok()) << built.error;
    engine = std::move(built.engine);
    input = built.input;
    ui = built.ui;
    sandbox = built.sandbox;
    store = built.store;
    store->setInt("GDPRPolicy", 1);  // a later start: the menu follows the splash
    ASSERT_TRUE(engine->loadNow(0)) << engine->lastError();
  }
  void TearDown() override {
    engine.reset();
    AdsManager::resetProcessState();
  }

  // Frames until the scene with that build index is up (at most `seconds`).
  void runUntilScene(int index, double seconds = 10.0) {
    const double end = engine->time().unscaledTime() + seconds;
    while (engine->currentSceneIndex() != index && engine->time().unscaledTime() < end) {
      engine->runFrame();
    }
    ASSERT_EQ(engine->currentSceneIndex(), index);
  }
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& c : sandbox->takeCalls()) out.push_back(c.text());
    return out;
  }
  static bool has(const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  }
  std::vector<std::string> openAds() const {
    std::vector<std::string> out;
    for (const auto& o : sandbox->overlays().overlays()) out.push_back(o.network + " " + o.kind);
    return out;
  }
  std::vector<std::string> shownBanners() const {
    std::vector<std::string> out;
    for (const auto& b : sandbox->overlays().banners()) {
      if (b.visible) out.push_back(b.network);
    }
    return out;
  }
  // An object of the current scene by name, shown or not, below the object named `under`
  // when given (the first one found, depth first).
  SceneObject* named(const std::string& name, const std::string& under = "") const {
    std::vector<SceneObject*> todo;
    for (const auto& r : engine->scene().roots()) todo.push_back(r.get());
    if (!under.empty()) {
      SceneObject* root = named(under);
      if (root == nullptr) return nullptr;
      todo = {root};
    }
    while (!todo.empty()) {
      SceneObject* o = todo.back();
      todo.pop_back();
      if (o->name() == name) return o;
      const auto& kids = o->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) todo.push_back(it->get());
    }
    return nullptr;
  }
  // A finger on the object's centre; what took the press.
  SceneObject* tap(SceneObject* o) {
    EXPECT_NE(o, nullptr);
    if (o == nullptr) return nullptr;
    const auto r = ui->screenRect(*o);
    EXPECT_TRUE(r.has_value()) << o->name();
    return r ? ui->tapAt(r->center()) : nullptr;
  }
  void back() {
    input->tapKey(Key::Escape);
    engine->runFrames(3);
  }

  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  UiLayer* ui = nullptr;
  AdSandbox* sandbox = nullptr;
  PreferenceStore* store = nullptr;
};

TEST_F(GameAds, MenuBannerPlayLevelSelectionAndExit) {
  runUntilScene(kMenu);
  calls();
  // The menu asks for its banner half a second after it opens.
  engine->runSeconds(0.45);
  EXPECT_FALSE(has(calls(), "fb banner.create"));
  engine->runSeconds(0.1);
  EXPECT_TRUE(has(calls(), "fb banner.create"));
  engine->runSeconds(1.2);
  EXPECT_EQ(shownBanners(), std::vector<std::string>{"fb"});

  // Play: FB's interstitial over the next screen; the level selection asks AppLovin.
  tap(named("PlayButton"));
  EXPECT_TRUE(has(calls(), "fb interstitial.show"));
  runUntilScene(kLevelSelection);
  engine->runFrame();
  EXPECT_TRUE(has(calls(), "applovin showInterstitial"));
  EXPECT_EQ(openAds(), (std::vector<std::string>{"fb interstitial", "applovin interstitial"}));
  // Each back press ends the ad on top; the screen stays until nothing covers it.
  back();
  EXPECT_EQ(openAds(), (std::vector<std::string>{"fb interstitial"}));
  back();
  EXPECT_TRUE(openAds().empty());
  EXPECT_EQ(engine->currentSceneIndex(), kLevelSelection);
  back();
  runUntilScene(kMenu, 1.0);

  // The exit button asks AppLovin (preloaded again once its last ad was hidden).
  engine->runSeconds(2.0);
  calls();
  tap(named("ExitButton"));
  EXPECT_TRUE(has(calls(), "applovin showInterstitial"));
  EXPECT_EQ(openAds(), std::vector<std::string>{"applovin interstitial"});
  SceneObject* exitDialog = named("ExitDialog");
  ASSERT_NE(exitDialog, nullptr);
  EXPECT_TRUE(exitDialog->active());
  // The back key ends the ad; only the next one reaches the menu, which then quits.
  back();
  EXPECT_TRUE(openAds().empty());
  EXPECT_FALSE(engine->quitRequested());
  back();
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(GameAds, LevelHidesTheBannerPauseAsksChartboostAndItsEndAsksZelvo) {
  store->setInt("unlocklevelno", 1);
  runUntilScene(kMenu);
  engine->runSeconds(2.0);
  ASSERT_EQ(shownBanners(), std::vector<std::string>{"fb"});
  // Menu, level 1, the owned bus, the loading bar, the level; the back key clears the ads
  // that the menu and the level selection put up.
  tap(named("PlayButton"));
  runUntilScene(kLevelSelection);
  engine->runFrame();
  back();
  back();
  ASSERT_TRUE(openAds().empty());
  tap(named("Level1"));
  runUntilScene(3);
  engine->runFrame();
  tap(named("PlayButton"));
  runUntilScene(kLevel, 15.0);
  engine->runSeconds(3.0);  // a banner answer that comes late is not shown either
  EXPECT_TRUE(shownBanners().empty());
  // The level's opening dialogs, closed as a player would.
  const std::vector<std::pair<std::string, std::string>> opening = {
      {"ObjectiveDialog", "OkBtn"}, {"ControlModeDialog", "ButtonsBtn"}};
  for (const auto& [dialog, button] : opening) {
    SceneObject* d = named(dialog);
    if (d != nullptr && d->activeInTree()) tap(named(button, dialog));
  }

  // Pause: Chartboost's interstitial; the back key ends it and leaves the pause as it is.
  SceneObject* pauseDialog = named("PauseDialog");
  ASSERT_NE(pauseDialog, nullptr);
  calls();
  tap(named("PauseBtn"));
  EXPECT_TRUE(has(calls(), "chartboost showInterstitial"));
  EXPECT_EQ(openAds(), std::vector<std::string>{"chartboost interstitial"});
  EXPECT_TRUE(pauseDialog->active());
  back();
  EXPECT_TRUE(openAds().empty());
  EXPECT_TRUE(pauseDialog->active());
  tap(named("ResumeBtn", "PauseDialog"));
  ASSERT_FALSE(pauseDialog->active());
  ASSERT_EQ(engine->time().timeScale(), 1.0f);

  // A crash offers the video; while it plays the back key ends it and the level, running
  // again, does not pause (which would stack Chartboost's ad on the video).
  SceneObject* bus = engine->scene().findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  SceneObject* crashDialog = named("CrashDialog");
  SceneObject* failDialog = named("LevelFailDialog");
  ASSERT_NE(crashDialog, nullptr);
  ASSERT_NE(failDialog, nullptr);
  auto crashInto = [&](SceneObject* building) {
    bus->getComponent<RigidBody>()->setPosition(building->position() + Vec3{0.0f, 1.0f, 0.0f});
    for (int i = 0; i < 60 && !crashDialog->active() && !failDialog->active(); ++i) {
      engine->runFrame();
    }
  };
  const auto buildings = engine->scene().findAllWithTag("building");
  ASSERT_GE(buildings.size(), 2u);
  crashInto(buildings[0]);
  ASSERT_TRUE(crashDialog->active());
  tap(named("WatchVideoBtn", "CrashDialog"));
  ASSERT_EQ(openAds().size(), 1u);
  EXPECT_EQ(openAds()[0].substr(openAds()[0].find(' ')), " rewarded");
  calls();
  back();
  EXPECT_TRUE(openAds().empty());
  EXPECT_FALSE(pauseDialog->active());
  EXPECT_FALSE(has(calls(), "chartboost showInterstitial"));

  // The level's end: a second crash, no continue, the fail dialog and Zelvo's video.
  calls();
  crashInto(buildings[1]);
  if (crashDialog->active()) tap(named("CancelBtn", "CrashDialog"));
  EXPECT_TRUE(failDialog->active());
  EXPECT_TRUE(has(calls(), "zelvo show video"));
  EXPECT_EQ(openAds(), std::vector<std::string>{"zelvo interstitial"});
}

}  // namespace
}  // namespace sky
