#pragma once
// A small world for game-script tests: the engine with the services the scripts reach
// (in-memory store, input, UI, ad sandbox, physics, sound) and one ads manager made in code.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "game/flow/constants.h"
#include "game/mission/checkparking.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/store/preference_store.h"

namespace sky {

struct GameFixture {
  std::unique_ptr<Engine> engine;
  PreferenceStore* store = nullptr;
  Input* input = nullptr;
  AdSandbox* sandbox = nullptr;
  PhysicsWorld* physics = nullptr;
  AdsManager* ads = nullptr;

  explicit GameFixture(EngineConfig cfg = {}) {
    AdsManager::resetProcessState();
    Constants::ClearFlags();
    checkparking::parksucces = false;
    checkparking::passengerloadcount = 0;
    AssemblyConfig assembly;
    assembly.engine = cfg;
    assembly.adsMode = "fill";
    AssembledEngine built = assembleEngine(assembly);
    engine = std::move(built.engine);
    input = built.input;
    sandbox = built.sandbox;
    physics = built.physics;
    store = built.store;
    SceneObject* manager = engine->scene().create("Adsmanager");
    ads = manager->addComponent<AdsManager>();
  }
  ~GameFixture() {
    engine.reset();
    AdsManager::resetProcessState();
  }

  SceneObject* hidden(const std::string& name, SceneObject* parent = nullptr) {
    SceneObject* o = engine->scene().create(name, parent);
    o->setActive(false);
    return o;
  }

  // Makes every rewarded-video load fill (or fail), asks once so loads start, and waits until
  // they answered.
  void setRewardedReady(bool ready) {
    AdRule rule;
    rule.outcome = ready ? AdOutcome::Fill : AdOutcome::Fail;
    rule.latency = 0.5;
    sandbox->setAll(rule);
    ads->CheckRewardedVideoIsAvailable();
    engine->runSeconds(1.0);
  }
};

}  // namespace sky
