#include "platform/assembly/engine_assembly.h"

#include "platform/adnet/ad_sandbox.h"
#include "platform/core/open_url.h"
#include "platform/data/scene_loader.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

namespace sky {

namespace {

// Adds the service and hands back its address; the engine refuses a second one of a type,
// which an assembly never asks for.
template <class T>
T* add(Engine& e, std::shared_ptr<T> s) {
  T* raw = s.get();
  return e.addService(std::move(s)) ? raw : nullptr;
}

void setLinks(Engine& e, LinkOpener links) {
  switch (links) {
    case LinkOpener::ByMode: break;  // the engine's own default
    case LinkOpener::Browser: e.setLinkOpener([](const std::string& url) { launchBrowser(url); }); break;
    case LinkOpener::Recording: e.setLinkOpener(nullptr); break;
  }
}

}  // namespace

AssembledEngine assembleEngine(const AssemblyConfig& config) {
  AssembledEngine out;
  out.engine = std::make_unique<Engine>(config.engine);
  Engine& e = *out.engine;
  setLinks(e, config.links);

  // 1. replays
  if (config.playback != nullptr) {
    out.player = add(e, std::make_shared<replay::Player>(e, *config.playback));
  } else if (config.record) {
    out.recorder = add(e, std::make_shared<replay::Recorder>(e));
  }
  // 2-3. input, then the UI that reads it
  if (config.input) out.input = add(e, std::make_shared<Input>());
  if (config.ui) out.ui = add(e, std::make_shared<UiLayer>(e));
  // 4. the ad networks' events, on the main thread
  if (config.ads) {
    auto sandbox = std::make_shared<AdSandbox>(e);
    std::string adError;
    const bool configured = config.adsJson.empty() ? sandbox->configure(config.adsMode, adError)
                                                   : sandbox->configureJson(config.adsJson, adError);
    if (!configured) {
      out.error = adError;
      out.badAds = true;
      return out;
    }
    if (config.adChaosSeed) sandbox->setChaos(true, *config.adChaosSeed);
    out.sandbox = add(e, std::move(sandbox));
  }
  // 5-6. physics and sound
  if (config.physics) out.physics = add(e, std::make_shared<PhysicsWorld>(e));
  if (config.sound) out.sound = add(e, std::make_shared<SoundMixer>());
  // 7. the store, last: it flushes what the frame wrote
  if (config.store != StoreBackEnd::None) {
    auto store = config.store == StoreBackEnd::Folder ? std::make_shared<PreferenceStore>(config.saveDir)
                                                      : std::make_shared<PreferenceStore>();
    store->setLog(&e.log());
    // A recording keeps the save as the run found it.
    if (out.recorder != nullptr) {
      for (const auto& [key, value] : store->all()) out.recorder->replay().startSave.emplace_back(key, value);
    }
    out.store = add(e, std::move(store));
  }

  if (!config.assetsDir.empty()) {
    if (config.buildList.empty()) {
      if (!installSceneData(e, config.assetsDir, out.error)) return out;
    } else {
      e.setBuildList(config.buildList);
      installSceneBuilders(e, config.assetsDir);
    }
  } else if (!config.buildList.empty()) {
    e.setBuildList(config.buildList);
  }
  return out;
}

}  // namespace sky
