/*
 * Turns a finished run into a replay file, and plays such a file to check that it ends the same.
 * finishRecording adds the simulation options, window size and end state to the recorder's replay
 * and writes it. playReplay decodes it, parses those options again, puts the starting save in
 * place, builds the game and plays the frames. Both take their end from endState, so the
 * comparison is line by line.
 */
#include "app/replay_run.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/autopilot_options.h"
#include "app/scene_failure.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/store/preference_store.h"
#include "platform/store/prefs_format.h"
#include "platform/store/replace_file.h"

namespace sky::app {

namespace {

constexpr int kBadFile = 2;

// Seventeen significant digits let a double read back unchanged: 0.1f, widened, becomes
// 0.10000000149011612, which parses to the same step.
std::string exact(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

// %a writes the binary value without rounding, so equal text means equal down to the last bit;
// even 0.0 and -0.0 differ.
std::string hex(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}
std::string hex(float v) { return hex(static_cast<double>(v)); }

// The options that change the simulation, as the command line would give them again.
std::vector<std::pair<std::string, std::string>> simulationOptions(const Options& o) {
  // playReplay hands these pairs to parseOptions, so the flags must be ones it accepts; an empty
  // value marks a flag without an argument. The seed falls back to 1 as in buildGame.
  std::vector<std::pair<std::string, std::string>> v;
  v.emplace_back("--frame-dt", exact(static_cast<double>(o.frameDt)));
  v.emplace_back("--fixed-dt", exact(static_cast<double>(o.fixedDt)));
  v.emplace_back("--seed", std::to_string(o.seed.value_or(1)));
  v.emplace_back("--platform", platformName(o.platform));
  if (o.sceneGiven) v.emplace_back("--scene", std::to_string(o.scene));
  if (o.level) v.emplace_back("--level", std::to_string(*o.level));
  if (o.levels) v.emplace_back("--levels", std::to_string(o.levels->first) + "-" + std::to_string(o.levels->second));
  if (o.vehicle) v.emplace_back("--vehicle", std::to_string(*o.vehicle));
  if (o.rounds != 1) v.emplace_back("--rounds", std::to_string(o.rounds));
  if (o.maxSeconds) v.emplace_back("--max-seconds", exact(*o.maxSeconds));
  if (o.autopilot) v.emplace_back("--autopilot", "");
  if (o.adChaos) v.emplace_back("--ad-chaos", "");
  v.emplace_back("--ads", o.ads);
  return v;
}

bool readFile(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream s;
  s << f.rdbuf();
  text = s.str();
  return !f.bad();
}

int badFile(const std::string& file, const std::string& why) {
  std::fprintf(stderr, "skybus: %s\n", Log::escape("bad replay " + file + ": " + why).c_str());
  return kBadFile;
}

// A new folder of our own under the temp folder.
bool freshFolder(std::filesystem::path& dir, std::string& error) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "skybus-replay-XXXXXX").string();
  // mkdtemp creates the folder and overwrites the X's in tmpl with the name it chose, so dir is
  // taken from tmpl afterwards.
  if (::mkdtemp(tmpl.data()) == nullptr) {
    error = "cannot make a folder for the replay's save in " + std::filesystem::temp_directory_path().string();
    return false;
  }
  dir = tmpl;
  return true;
}

}  // namespace

std::vector<std::string> endState(Game& game) {
  std::vector<std::string> lines;
  Engine& e = *game.engine;
  for (const auto& [key, value] : game.store->all()) lines.push_back("save " + Log::escape(key) + " " + std::to_string(value));
  if (const SceneObject* bus = e.scene().findWithTag("Player")) {
    const Vec3 p = bus->position();
    const Quat q = bus->rotation();
    lines.push_back("bus " + hex(p.x) + " " + hex(p.y) + " " + hex(p.z) + " " + hex(q.w) + " " + hex(q.x) + " " +
                    hex(q.y) + " " + hex(q.z));
  } else {
    lines.push_back("bus none");
  }
  lines.push_back("scene " + std::to_string(e.currentSceneIndex()));
  lines.push_back("time " + hex(e.time().time()) + " unscaled " + hex(e.time().unscaledTime()));
  lines.push_back("frames " + std::to_string(e.time().frameCount()));
  return lines;
}

int finishRecording(const Options& o, Game& game, int rc) {
  if (game.recorder == nullptr) return rc;
  replay::Replay& r = game.recorder->replay();
  r.version = SKYBUS_VERSION;
  r.options = simulationOptions(o);
  // Other values of --ads are read as a path, and the file's text travels in the replay.
  // playReplay keeps ads-text out of the arguments and passes it on in adsText.
  if (o.ads != "fill" && o.ads != "nofill" && o.ads != "flaky") {
    std::string text;
    if (readFile(o.ads, text)) r.options.emplace_back("ads-text", text);
  }
  r.windowWidth = o.windowWidth;
  r.windowHeight = o.windowHeight;
  r.end = endState(game);
  const std::string text = game.recorder->encoded();
  std::string error;
  if (!replaceFile(o.recordFile, std::vector<uint8_t>(text.begin(), text.end()), error)) {
    game.engine->log().write("replay not written: " + error);
    std::fprintf(stderr, "skybus: %s\n", Log::escape("replay not written: " + error).c_str());
    // Only 0 turns into 1; a run stopped by its time limit still returns 3.
    return rc == 0 ? 1 : rc;
  }
  game.engine->log().write("replay written to " + o.recordFile + " (" + std::to_string(game.recorder->frameCount()) + " frames)");
  return rc;
}

int playReplay(const Options& given, const char* argv0, const ReplayScreen& screen) {
  std::string text;
  if (!readFile(given.replayFile, text)) return badFile(given.replayFile, "cannot read the file");
  replay::Replay r;
  std::string why;
  if (!replay::decode(text, SKYBUS_VERSION, r, why)) return badFile(given.replayFile, why);

  std::vector<std::string> args;
  // Rebuilds the command line: --seed with 7 adds two words, --autopilot with an empty value just
  // the flag.
  for (const auto& [flag, value] : r.options) {
    if (flag == "ads-text") continue;
    args.push_back(flag);
    if (!value.empty()) args.push_back(value);
  }
  Options o;
  if (!parseOptions(args, o, why)) return badFile(given.replayFile, "its options: " + why);
  o.adsText = r.option("ads-text");
  // Headless even when a screen is given, since the screen opens its window on the built game. The
  // caller decides only the log echo and the assets and save folders.
  o.headless = true;
  o.windowWidth = r.windowWidth;
  o.windowHeight = r.windowHeight;
  o.logToStderr = given.logToStderr;
  o.assetsDir = given.assetsDir;

  // The save as it stood at the start, in a folder that holds no other.
  std::filesystem::path dir = given.saveDir;
  if (dir.empty() && !freshFolder(dir, why)) {
    std::fprintf(stderr, "skybus: %s\n", Log::escape(why).c_str());
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto saveFile = dir / PreferenceStore::kFileName;
  if (std::filesystem::exists(saveFile, ec)) {
    std::fprintf(stderr, "skybus: %s\n",
                 Log::escape("bad value '" + dir.string() + "' for --save-dir: it holds a save already; a replay starts from its own").c_str());
    return 2;
  }
  // Must be on disk before buildGame, which opens the store on this folder and may set the level
  // and vehicle in it. An empty start save writes no file.
  prefs::Values start(r.startSave.begin(), r.startSave.end());
  const std::string prefsText = prefs::encode(start);
  if (!start.empty() && !replaceFile(saveFile, std::vector<uint8_t>(prefsText.begin(), prefsText.end()), why)) {
    std::fprintf(stderr, "skybus: %s\n", Log::escape(why).c_str());
    return 1;
  }
  o.saveDir = dir.string();

  // Declared after r and so destroyed before it; buildGame is given a pointer to r.
  Game game;
  if (!buildGame(o, findAssets(o, argv0), game, why, &r)) {
    if (game.engine) game.engine->log().flush();
    std::fprintf(stderr, "skybus: %s\n", Log::escape(why).c_str());
    return game.usageError ? 2 : 1;
  }
  handleSceneLoadFailures(game);
  if (o.autopilot) {
    // The autopilot's run started the level itself before its first frame.
    std::ostringstream quiet;
    // buildGame skips the --level start under --autopilot, so it happens here. The pilot ends with
    // this block; the frames are then played from the replay.
    autopilot::Autopilot pilot(*game.engine, autopilot::optionsFrom(o), quiet);
    if (!pilot.startLevelScene()) {
      std::fprintf(stderr, "skybus: %s\n", Log::escape(quiet.str()).c_str());
      return 1;
    }
  }
  // A screen that returns true has played the frames itself; false leaves them to the loop below.
  if (!screen || !screen(o, game)) {
    while (game.player->playFrame()) {
    }
  }
  game.store->flush();
  const auto end = endState(game);
  int rc = 0;
  // Runs to the longer list: five recorded lines against six played take i from 0 to 5, with
  // (nothing) for the missing one. It stops at the first difference, as one extra save key shifts
  // the lines after it.
  for (size_t i = 0; i < std::max(end.size(), r.end.size()); ++i) {
    const std::string want = i < r.end.size() ? r.end[i] : "(nothing)";
    const std::string got = i < end.size() ? end[i] : "(nothing)";
    if (want == got) continue;
    const std::string line = "replay ended elsewhere: recorded '" + want + "', played '" + got + "'";
    game.engine->log().write(line);
    std::fprintf(stderr, "skybus: %s\n", Log::escape(line).c_str());
    rc = 1;
    break;
  }
  if (rc == 0) {
    game.engine->log().write("replay ended as recorded");
    std::printf("replay ended as recorded: %zu frames, save in %s\n", r.frames.size(), dir.string().c_str());
  }
  game.engine->log().flush();
  // A failed scene load decides the exit code even when the end state matched.
  return game.sceneLoadFailed ? kExitSceneLoadFailed : rc;
}

}  // namespace sky::app
