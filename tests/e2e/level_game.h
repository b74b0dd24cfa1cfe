#pragma once
// The real game around the level scene, in-process: every registered type, input, UI,
// physics, sound and an in-memory store, with a build list that holds the level scene.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/game_setup.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"

namespace sky::test {

struct LevelGame {
  LevelGame() {
    app::registerAllTypes();
    AssemblyConfig cfg;
    // Every ad fills, so the interstitial after a completion does show.
    cfg.adsMode = "fill";
    cfg.assetsDir = std::string(SKYBUS_SOURCE_DIR) + "/assets";
    cfg.buildList = {"level.json"};
    AssembledEngine built = assembleEngine(cfg);
    EXPECT_TRUE(built.ok()) << built.error;
    engine = std::move(built.engine);
    input = built.input;
    store = built.store;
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
  // Not owned: input and store point into services the engine holds, so they must not be used
  // after the engine is reset.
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
