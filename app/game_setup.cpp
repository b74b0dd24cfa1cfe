#include "app/game_setup.h"

#include <cstdio>
#include <system_error>

#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "ads/register_types.h"
#include "game/flow/game_settings.h"
#include "game/register_game_types.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/data/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/register_platform_types.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/sound/sound_mixer.h"
#include "platform/ui/ui_layer.h"

namespace sky::app {

void registerAllTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  TypeRegistry& r = TypeRegistry::global();
  registerPlatformTypes(r);
  registerAdsTypes(r);
  registerGameTypes(r);
}

std::filesystem::path findAssets(const Options& o, const char* argv0) {
  if (!o.assetsDir.empty()) return o.assetsDir;
  std::error_code ec;
  const auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
  for (const auto& candidate : {exe / "assets", exe.parent_path() / "assets"}) {
    if (std::filesystem::exists(candidate / "scenes" / "buildlist.json", ec)) return candidate;
  }
#ifdef SKYBUS_ASSETS_DIR
  return SKYBUS_ASSETS_DIR;
#else
  return exe / "assets";
#endif
}

namespace {
constexpr int kLevelSceneIndex = 5;
}

bool buildGame(const Options& o, const std::filesystem::path& assetsDir, Game& game,
               std::string& error, const replay::Replay* playback) {
  registerAllTypes();
  EngineConfig cfg;
  cfg.headless = o.headless;
  cfg.frameDt = o.frameDt;
  cfg.fixedDt = o.fixedDt;
  cfg.seed = o.seed.value_or(1);
  cfg.platform = o.platform;
  game.engine = std::make_unique<Engine>(cfg);
  Engine& e = *game.engine;
  game.assetsDir = assetsDir;
  game.saveDir = o.saveDir.empty() ? PreferenceStore::defaultDir() : std::filesystem::path(o.saveDir);

  // Services in the order their beginFrame must run: a recorder or player sees the frame's
  // input before the Input takes it in, then input, then the UI that reads it.
  if (playback != nullptr) {
    auto player = std::make_shared<replay::Player>(e, *playback);
    game.player = player.get();
    e.addService(player);
  } else if (!o.recordFile.empty()) {
    auto recorder = std::make_shared<replay::Recorder>(e);
    game.recorder = recorder.get();
    e.addService(recorder);
  }
  auto input = std::make_shared<Input>();
  game.input = input.get();
  e.addService(input);
  e.addService(std::make_shared<UiLayer>(e));
  // Ad network events reach the game after input and UI, on the main thread.
  auto sandbox = std::make_shared<AdSandbox>(e);
  if (!(o.adsText.empty() ? sandbox->configure(o.ads, error) : sandbox->configureJson(o.adsText, error))) {
    error = "bad value for --ads: " + error;
    game.usageError = true;
    return false;
  }
  if (o.adChaos) sandbox->setChaos(true, cfg.seed ^ 0xc4a05c4a05ULL);
  e.addService(sandbox);

  e.addService(std::make_shared<PhysicsWorld>(e));
  e.addService(std::make_shared<SoundMixer>());

  auto store = std::make_shared<PreferenceStore>(game.saveDir);
  game.store = store.get();
  if (game.recorder != nullptr) {
    for (const auto& [key, value] : store->all()) game.recorder->replay().startSave.emplace_back(key, value);
  }
  e.addService(store);
  e.log().setEcho(o.logToStderr);
  if (!e.log().openFile(game.saveDir)) {
    // The game plays on; with --log the line already reached stderr. A folder that cannot be
    // written at all is the store's to report, in its one line.
    e.log().write(e.log().openProblem());
    if (!e.log().echo() && e.log().openFoundForeignFile()) std::fprintf(stderr, "skybus: %s\n", Log::escape(e.log().openProblem()).c_str());
  }
  // A game locked out of its save folder says so before anything else.
  store->reportProblem();
  // The player's sound settings hold from the first sound on.
  applyStoredSettings(e.scriptApi());
  e.onQuit = [s = store.get()] { s->flush(); };
  e.onFocusLost = [s = store.get()] { s->flush(); };
  std::error_code ec;
  if (!o.assetsDir.empty() && !std::filesystem::exists(assetsDir / "scenes" / "buildlist.json", ec)) {
    error = "bad value '" + o.assetsDir + "' for --assets: no scenes/buildlist.json in that folder";
    game.usageError = true;
    return false;
  }
  if (!installSceneData(e, assetsDir, error)) return false;
  int start = o.sceneGiven ? o.scene : 0;
  if (start >= e.sceneCount()) {
    error = "bad value '" + std::to_string(start) + "' for --scene: the build list has " +
            std::to_string(e.sceneCount()) + " scenes";
    game.usageError = true;
    return false;
  }
  // --level starts in the level scene with that level (the autopilot does this itself).
  if (o.level && !o.autopilot) {
    store->setInt("levelno", *o.level);
    if (o.vehicle) store->setInt("vehicle", *o.vehicle);
    start = kLevelSceneIndex;
  }
  if (!e.loadNow(start)) {
    error = e.lastError();
    return false;
  }
  return true;
}

}  // namespace sky::app
