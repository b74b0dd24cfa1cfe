#pragma once
// Bytes as a scene file and as a template file, through the game's own start-up: every game
// type registered, the game's templates and sounds beside them, buildGame loading the scene as
// build index 0, the engine instantiating the template, then two frames.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/chartboost_event.h"
#include "app/game_setup.h"
#include "fuzz/harness/scratch_dir.h"

namespace sky::fuzz {

class SceneLoaderHarness {
 public:
  SceneLoaderHarness() : dir_("fuzz-scene") {
    namespace fs = std::filesystem;
    const fs::path real = SKYBUS_SOURCE_DIR "/assets";
    assets_ = dir_.path() / "assets";
    fs::create_directories(assets_ / "scenes");
    fs::create_directories(assets_ / "templates");
    for (const auto& e : fs::directory_iterator(real)) {
      const auto name = e.path().filename();
      if (name != "scenes" && name != "templates") fs::create_directory_symlink(e.path(), assets_ / name);
    }
    // The game's templates, and the loader tests' small ones (nesting, cycles, bad refs).
    for (const fs::path& t : {real / "templates",
                             fs::path(SKYBUS_SOURCE_DIR "/tests/fixtures/data/assets/templates")}) {
      for (const auto& e : fs::directory_iterator(t)) {
        fs::create_symlink(e.path(), assets_ / "templates" / e.path().filename());
      }
    }
    std::ofstream(assets_ / "scenes" / "buildlist.json") << R"({"scenes": ["fuzz.json"]})";
    app::registerAllTypes();
  }

  void run(const uint8_t* data, size_t size) {
    writeBytes(assets_ / "scenes" / "fuzz.json", data, size);
    writeBytes(assets_ / "templates" / "Fuzz.json", data, size);
    AdsManager::resetProcessState();
    AdmobEvent::instance.reset();
    ChartboostEvent::instance.reset();

    app::Options o;
    o.headless = true;
    o.assetsDir = assets_.string();
    o.saveDir = (dir_.path() / "save").string();
    app::Game game;
    std::string error;
    if (!app::buildGame(o, assets_, game, error)) {
      // Bad data fails with one line that says what is wrong.
      if (error.empty() || error.find('\n') != std::string::npos) fault("load error is not one line");
    } else {
      game.engine->instantiate("Fuzz");
      game.engine->runFrames(2);
    }
    game.engine.reset();
    AdsManager::resetProcessState();
  }

 private:
  ScratchDir dir_;
  std::filesystem::path assets_;
};

}  // namespace sky::fuzz
