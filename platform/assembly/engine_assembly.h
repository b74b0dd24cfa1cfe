#pragma once
// assembleEngine: the one place an engine gets its services, in the order their beginFrame
// (and endFrame) must run:
//
//   1. replay player or recorder: sees the frame's input before the Input takes it in
//   2. Input: polls the front ends' keys, pointers and axes
//   3. UI layer: dispatches the pointers the Input took in (button handlers run here)
//   4. ad sandbox: the networks' pending events reach the game after input and UI
//   5. physics world
//   6. sound mixer (null back end; a window gives it a real one)
//   7. preference store: its endFrame is the frame's crash-safe flush, after everything wrote
//
// The renderer is not added here: a window's front end adds it over an assembled engine, and
// headless runs and tests have none. Each service can be left out for a test that does not
// want it; what is added is always in this order.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sky {

class Input;
class UiLayer;
class AdSandbox;
class PhysicsWorld;
class SoundMixer;
class PreferenceStore;
namespace replay {
class Recorder;
class Player;
struct Replay;
}  // namespace replay

enum class StoreBackEnd {
  None,      // no store at all
  InMemory,  // values live for the run only (tests, benchmarks)
  Folder,    // the save file in saveDir, locked while the game runs
};

enum class LinkOpener {
  ByMode,     // the browser when windowed, only recorded when headless
  Browser,    // always hands links to the desktop's opener
  Recording,  // only records them (Engine::openedUrls), whatever the mode
};

struct AssemblyConfig {
  EngineConfig engine;

  // Replays: a player (the run takes its input from it; it must outlive the engine) or a
  // recorder. At most one of the two.
  const replay::Replay* playback = nullptr;
  bool record = false;

  bool input = true;
  bool ui = true;
  bool physics = true;
  bool sound = true;

  // The ad sandbox and how its networks answer: a mode ("fill", "none", ...) or, when
  // adsJson is given, a sandbox file's text; chaos drawn from its own seed when set.
  bool ads = true;
  std::string adsMode = "fill";
  std::string adsJson;
  std::optional<uint64_t> adChaosSeed;

  StoreBackEnd store = StoreBackEnd::InMemory;
  std::filesystem::path saveDir;  // for StoreBackEnd::Folder

  LinkOpener links = LinkOpener::ByMode;

  // Scene data: the build list and the scene and template builders from this assets folder
  // (none when empty). A non-empty buildList replaces the folder's own list, for a test or a
  // benchmark that plays one scene of it.
  std::filesystem::path assetsDir;
  std::vector<std::string> buildList;

  // No service at all, for a test that names the few it wants.
  static AssemblyConfig bare(EngineConfig engine = {}) {
    AssemblyConfig c;
    c.engine = engine;
    c.input = c.ui = c.physics = c.sound = c.ads = false;
    c.store = StoreBackEnd::None;
    return c;
  }
};

// The engine and the services it was given (nullptr for those left out).
struct AssembledEngine {
  std::unique_ptr<Engine> engine;
  replay::Player* player = nullptr;
  replay::Recorder* recorder = nullptr;
  Input* input = nullptr;
  UiLayer* ui = nullptr;
  AdSandbox* sandbox = nullptr;
  PhysicsWorld* physics = nullptr;
  SoundMixer* sound = nullptr;
  PreferenceStore* store = nullptr;
  // Set when assembly failed: one line naming what is wrong, and what was wrong with it.
  std::string error;
  // The failure was in a value the caller passed for the ads (a usage error), not in data.
  bool badAds = false;

  bool ok() const { return error.empty(); }
  Engine& operator*() const { return *engine; }
  Engine* operator->() const { return engine.get(); }
};

// Builds the engine and its services in the order above. On a failure (bad ad options, a
// missing or broken build list) `error` says why and the engine holds what was built so far.
AssembledEngine assembleEngine(const AssemblyConfig& config);

}  // namespace sky
