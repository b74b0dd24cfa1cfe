#pragma once
// Builds the engine with every platform service, the registered script types and the scene
// data, as both the headless and the windowed runs need it.
#include <filesystem>
#include <memory>
#include <string>

#include "app/cli.h"
#include "platform/core/engine.h"

namespace sky {
class PreferenceStore;
class Input;
namespace replay {
class Recorder;
class Player;
struct Replay;
}  // namespace replay
}  // namespace sky

namespace sky::app {

struct Game {
  std::unique_ptr<Engine> engine;
  PreferenceStore* store = nullptr;
  Input* input = nullptr;
  replay::Recorder* recorder = nullptr;  // with --record
  replay::Player* player = nullptr;      // with --replay
  std::filesystem::path saveDir;
  std::filesystem::path assetsDir;
  // buildGame failed on a flag's value (exit 2), not on the game's data.
  bool usageError = false;
  // A scene asked for during play could not be loaded and the game ended (exit 4).
  bool sceneLoadFailed = false;
};

// Registers every component type the scene data may name (once per process).
void registerAllTypes();
// The assets folder: --assets, else next to the program, else the source tree's.
std::filesystem::path findAssets(const Options& o, const char* argv0);
// False with one line in `error` when the assets or the start scene cannot be loaded. With
// `playback` the game takes its input from that replay (which must outlive the game).
bool buildGame(const Options& o, const std::filesystem::path& assetsDir, Game& game,
               std::string& error, const replay::Replay* playback = nullptr);

}  // namespace sky::app
