/*
 * Assembles a fresh engine for each ad test and builds its scenes from lambdas, so no asset is
 * read. SetUp clears the process-wide instances, assembles the engine and registers a scene
 * builder and a template builder; a test then calls start() to load the scene and gets the manager
 * back. The builders read configure only when they run, so a test sets it before start(), whereas
 * playerInput is read inside SetUp and must be set before that. Tests that loop over cases call
 * TearDown and SetUp themselves, and both of those fields keep their values across that.
 */
#pragma once
// A tiny start-up scene built in code: the manager with its four handler objects as children,
// a consent dialog and a splash object, over an in-memory store and the ad sandbox.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "ads/chartboost_event.h"
#include "ads/zelvo_ads_event_listener.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_layer.h"
#include "platform/store/preference_store.h"

namespace sky::adstest {

// Handlers are found by path and AppLovin is given its listener by object name, so the child names
// here must stay as they are.
inline std::shared_ptr<SceneObject> makeManagerTree(const std::function<void(AdsManager&)>& cfg) {
  auto root = SceneObject::make("Adsmanager");
  auto* m = root->addComponent<AdsManager>();
  m->admob_Android_appId = "adm-app";
  m->admob_Interstitial_AndroidId = "adm-inter";
  m->admob_Rewarded_AndroidId = "adm-rew";
  m->AdmobBanner_Android_Id = "adm-banner";
  m->chartboost_Android_Appid = "cb-app";
  m->chartboost_Android_App_Signature = "cb-sig";
  m->ZelvoAd_AndroidId = "zelvo-game";
  m->FB_Banner_AndroidID = "fb-banner";
  m->FB_Interstitial_AndroidID = "fb-inter";
  m->FB_RewardedVideo_AndroidID = "fb-rew";
  // Runs after the default ids, so a test can override any of them; an empty function is skipped.
  if (cfg) cfg(*m);
  root->addChild(SceneObject::make("ZelvoAdsEventListener"))->addComponent<ZelvoAdsEventListener>();
  root->addChild(SceneObject::make("ApplovinCustomEvents"))->addComponent<ApplovinCustomEvents>();
  root->addChild(SceneObject::make("AdmobEvent"))->addComponent<AdmobEvent>();
  root->addChild(SceneObject::make("ChartboostEvent"))->addComponent<ChartboostEvent>();
  return root;
}

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These statics outlive an engine. An instance left from an earlier test could make this
    // test's manager count as the duplicate and remove itself.
    AdsManager::resetProcessState();
    AdmobEvent::instance.reset();
    ChartboostEvent::instance.reset();
    // Only what the ads reach: the sandbox and an in-memory store; with playerInput also the
    // Input and the UI layer, for a test that taps or presses keys.
    AssemblyConfig assembly = AssemblyConfig::bare(config);
    assembly.input = assembly.ui = playerInput;
    assembly.ads = true;
    assembly.store = StoreBackEnd::InMemory;
    AssembledEngine built = assembleEngine(assembly);
    // A failed ASSERT returns from SetUp at once, leaving the pointers below unset.
    ASSERT_TRUE(built.ok()) << built.error;
    engine = std::move(built.engine);
    store = built.store;
    sandbox = built.sandbox;
    input = built.input;
    ui = built.ui;
    // Build index 0: the start-up scene; 1: a stand-in main menu.
    engine->setBuildList({"startup", "menu"});
    engine->setSceneBuilder([this](Engine&, const std::string& name,
                                   std::vector<std::shared_ptr<SceneObject>>& out, std::string&) {
      if (name == "startup") {
        auto dialog = SceneObject::make("GDPRDialog");
        // Starts hidden, so a test that finds it active knows the manager opened it.
        dialog->setActive(false);
        auto splash = SceneObject::make("Splash");
        auto tree = makeManagerTree([&](AdsManager& m) {
          m.GDPRDialoge = dialog;
          m.splashScreen = splash;
          if (configure) configure(m);
        });
        out = {tree, dialog, splash};
      } else {
        out = {SceneObject::make("Menu")};
      }
      return true;
    });
    // Serves the accessor, which creates a manager when no scene has one; this copy gets no dialog
    // and no splash.
    engine->setTemplateBuilder([this](Engine&, const std::string& name,
                                      std::vector<std::shared_ptr<SceneObject>>& out, std::string&) {
      if (name != "Adsmanager") return false;
      out = {makeManagerTree(configure)};
      return true;
    });
  }
  void TearDown() override {
    AdsManager::resetProcessState();
    // The borrowed pointers are cleared before the engine they came with is destroyed.
    sandbox = nullptr;
    store = nullptr;
    input = nullptr;
    ui = nullptr;
    engine.reset();
  }

  // Loads the start-up scene and runs its first frame.
  AdsManager* start() {
    engine->loadNow(0);
    engine->runFrame();
    return AdsManager::Instance.get();
  }
  // Taking the calls empties the sandbox's list, so each use returns what happened since the last
  // one. A bare calls() discards earlier traffic.
  std::vector<std::string> calls() {
    std::vector<std::string> out;
    for (const auto& c : sandbox->takeCalls()) out.push_back(c.text());
    return out;
  }
  bool logged(const std::string& line) const { return engine->log().contains(line); }
  void rule(const char* network, AdFormat f, AdOutcome o) {
    AdRule r;
    r.outcome = o;
    sandbox->setRule(network, f, r);
  }
  SceneObject* find(const std::string& name) { return engine->scene().findPath(name); }

  EngineConfig config;
  bool playerInput = false;
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  UiLayer* ui = nullptr;
  PreferenceStore* store = nullptr;
  AdSandbox* sandbox = nullptr;
  std::function<void(AdsManager&)> configure;
};

}  // namespace sky::adstest
