#pragma once
// A small world for game-script tests: the engine with the services the scripts reach
// (in-memory store, input, UI, ad sandbox, physics, sound) and one ads manager made in code.
#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "game/flow/constants.h"
#include "game/mission/checkparking.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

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
    engine = std::make_unique<Engine>(cfg);
    auto in = std::make_shared<Input>();
    input = in.get();
    engine->addService(in);
    engine->addService(std::make_shared<UiLayer>(*engine));
    auto sb = std::make_shared<AdSandbox>(*engine);
    sandbox = sb.get();
    std::string err;
    sandbox->configure("fill", err);
    engine->addService(sb);
    auto world = std::make_shared<PhysicsWorld>(*engine);
    physics = world.get();
    engine->addService(world);
    engine->addService(std::make_shared<SoundMixer>());
    auto st = std::make_shared<PreferenceStore>();
    store = st.get();
    engine->addService(st);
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
