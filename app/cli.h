#pragma once
// The skybus command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sky::app {

struct Options {
  bool headless = false;
  bool drive = false;
  bool autopilot = false;
  bool printSave = false;
  bool logToStderr = false;
  bool help = false;
  bool version = false;
  float frameDt = 1.0f / 60.0f;
  float fixedDt = 0.02f;
  int scene = 0;
  bool sceneGiven = false;
  std::optional<uint64_t> seed;
  std::optional<double> maxSeconds;
  std::string saveDir;
  std::string assetsDir;
  PlatformId platform = PlatformId::Desktop;
  // Autopilot and level selection.
  std::optional<int> level;
  std::optional<std::pair<int, int>> levels;
  std::optional<int> vehicle;
  int rounds = 1;  // --rounds: the autopilot plays the whole grid this often
  std::string ads = "fill";
  bool adChaos = false;
  // Windowed runs.
  int windowWidth = 1280;
  int windowHeight = 720;
  bool fullscreen = false;
  bool vsync = true;
  std::string screenshotFile;
  double screenshotAt = 0.0;
  int benchFrames = 0;
  double benchFrom = 0.0;  // game seconds before the bench starts timing
  // Replays.
  std::string recordFile;
  std::string replayFile;
  std::string adsText;  // a replay's ad sandbox file, as recorded (not an option)
  bool lowQuality = false;  // --quality low: no shadow map, no clouds
  bool qualityGiven = false;  // else the player's stored setting decides
};

// Parses argv; on a bad flag or value returns false with one line in `error`.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
std::string usage();

}  // namespace sky::app
