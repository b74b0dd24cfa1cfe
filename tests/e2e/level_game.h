#pragma once
// The real game around the level scene, in-process: every registered type, input, UI,
// physics, sound and an in-memory store, with a build list that holds the level scene.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

namespace sky::test {

struct LevelGame {
  LevelGame() {
    app::registerAllTypes();
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    engine = std::make_unique<Engine>(cfg);
    auto in = std::make_shared<Input>();
    input = in.get();
    engine->addService(in);
    engine->addService(std::make_shared<UiLayer>(*engine));
    engine->addService(std::make_shared<PhysicsWorld>(*engine));
    engine->addService(std::make_shared<SoundMixer>());
    // Every ad fills, so the interstitial after a completion does show.
    auto ads = std::make_shared<AdSandbox>(*engine);
    std::string adError;
    ads->configure("fill", adError);
    engine->addService(ads);
    auto st = std::make_shared<PreferenceStore>();
    store = st.get();
    engine->addService(st);
    const std::string assets = std::string(SKYBUS_SOURCE_DIR) + "/assets";
    auto loader = std::make_shared<const SceneLoader>(assets);
    engine->setBuildList({"level.json"});
    engine->setSceneBuilder([loader](Engine&, const std::string& file,
                                     std::vector<std::shared_ptr<SceneObject>>& out,
                                     std::string& err) { return loader->loadScene(file, out, err); });
    engine->setTemplateBuilder([loader](Engine&, const std::string& name,
                                        std::vector<std::shared_ptr<SceneObject>>& out,
                                        std::string& err) {
      std::shared_ptr<SceneObject> root;
      if (!loader->loadTemplate(name, root, err)) return false;
      out.push_back(std::move(root));
      return true;
    });
  }

  // Level `n` loaded and its first two frames run; false when it does not load.
  bool loadLevel(int n) {
    store->setInt("levelno", n);
    if (!engine->loadNow(0)) return false;
    engine->runFrames(2);
    return true;
  }
  // The stop open at the start: the root where passengers wait (nullptr when none does).
  SceneObject* openStop() const {
    SceneObject* stop = nullptr;
    for (const auto& root : engine->scene().roots()) {
      if (root->activeInTree() && root->findChild("passenger") != nullptr) stop = root.get();
    }
    return stop;
  }

  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  PreferenceStore* store = nullptr;
};

// Level 1 loaded, with its player's bus and the stop open at the start.
class LevelOneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(g.loadLevel(1)) << g.engine->lastError();
    bus = scene().findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    stop = g.openStop();
    ASSERT_NE(stop, nullptr);
  }
  Scene& scene() { return g.engine->scene(); }
  LevelGame g;
  SceneObject* bus = nullptr;
  SceneObject* stop = nullptr;
};

}  // namespace sky::test
