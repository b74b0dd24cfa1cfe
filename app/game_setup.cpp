#include "app/game_setup.h"

#include <cstdio>
#include <system_error>

#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/store/preference_store.h"
#include "ads/register_types.h"
#include "game/flow/game_settings.h"
#include "game/flow/save_keys.h"
#include "game/flow/scene_list.h"
#include "game/register_game_types.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/register_platform_types.h"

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
  // With an error_code a path that cannot be resolved does not throw: exe is then empty and both
  // candidates become "assets" in the current folder.
  std::error_code ec;
  const auto exe = std::filesystem::weakly_canonical(std::filesystem::path(argv0), ec).parent_path();
  // For /opt/sky/bin/skybus this tries /opt/sky/bin/assets, then /opt/sky/assets.
  for (const auto& candidate : {exe / "assets", exe.parent_path() / "assets"}) {
    if (std::filesystem::exists(candidate / "scenes" / "buildlist.json", ec)) return candidate;
  }
#ifdef SKYBUS_ASSETS_DIR
  return SKYBUS_ASSETS_DIR;
#else
  return exe / "assets";
#endif
}

bool buildGame(const Options& o, const std::filesystem::path& assetsDir, Game& game,
               std::string& error, const replay::Replay* playback) {
  registerAllTypes();
  game.assetsDir = assetsDir;
  game.saveDir = o.saveDir.empty() ? PreferenceStore::defaultDir() : std::filesystem::path(o.saveDir);
  std::error_code ec;
  if (!o.assetsDir.empty() && !std::filesystem::exists(assetsDir / "scenes" / "buildlist.json", ec)) {
    error = "bad value '" + o.assetsDir + "' for --assets: no scenes/buildlist.json in that folder";
    game.usageError = true;
    return false;
  }

  AssemblyConfig cfg;
  cfg.engine.headless = o.headless;
  cfg.engine.frameDt = o.frameDt;
  cfg.engine.fixedDt = o.fixedDt;
  cfg.engine.seed = o.seed.value_or(1);
  cfg.engine.platform = o.platform;
  cfg.playback = playback;
  cfg.record = playback == nullptr && !o.recordFile.empty();
  cfg.adsMode = o.ads;
  cfg.adsJson = o.adsText;
  if (o.adChaos) cfg.adChaosSeed = cfg.engine.seed ^ 0xc4a05c4a05ULL;
  cfg.store = StoreBackEnd::Folder;
  cfg.saveDir = game.saveDir;
  cfg.assetsDir = assetsDir;
  AssembledEngine built = assembleEngine(cfg);
  game.engine = std::move(built.engine);
  game.player = built.player;
  game.recorder = built.recorder;
  game.input = built.input;
  game.store = built.store;
  if (built.badAds) {
    error = "bad value for --ads: " + built.error;
    game.usageError = true;
    return false;
  }
  Engine& e = *game.engine;
  PreferenceStore* store = game.store;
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
  e.onQuit = [store] { store->flush(); };
  e.onFocusLost = [store] { store->flush(); };
  // The scene data's own problems (a broken build list) come after the save's.
  if (!built.ok()) {
    error = built.error;
    return false;
  }
  int start = o.sceneGiven ? o.scene : 0;
  if (start >= e.sceneCount()) {
    error = "bad value '" + std::to_string(start) + "' for --scene: the build list has " +
            std::to_string(e.sceneCount()) + " scenes";
    game.usageError = true;
    return false;
  }
  // --level starts in the level scene with that level (the autopilot does this itself).
  if (o.level && !o.autopilot) {
    store->setInt(SaveKeys::LevelNo, *o.level);
    if (o.vehicle) store->setInt(SaveKeys::Vehicle, *o.vehicle);
    start = SceneList::Level;
  }
  if (!e.loadNow(start)) {
    error = e.lastError();
    return false;
  }
  return true;
}

}  // namespace sky::app
