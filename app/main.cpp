// skybus: the game, headless or windowed, with the automation driver and the autopilot.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_options.h"
#include "app/cli.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "app/replay_run.h"
#include "app/scene_failure.h"
#include "game/flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/replay/replay_player.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"
#ifdef SKYBUS_HAS_WINDOW
#include "platform/window/frame_grabber.h"
#include "platform/window/window_front_end.h"
#endif

using namespace sky;
using namespace sky::app;

namespace {

constexpr int kExitNotSaved = 5;

// Read only: a running game's folder is left as it is (no lock taken, no temp removed, no bad
// file moved aside). Keys and values are escaped as the log escapes text, so a stored key
// cannot forge a line of the output.
int printSave(const Options& o) {
  const auto dir = o.saveDir.empty() ? PreferenceStore::defaultDir()
                                     : std::filesystem::path(o.saveDir);
  PreferenceStore store(dir, PreferenceStore::Access::ReadOnly);
  if (!store.problem().empty())
    std::fprintf(stderr, "skybus: %s\n", Log::escape(store.problem()).c_str());
  for (const auto& [k, v] : store.all())
    std::printf("%s=%s\n", Log::escape(k).c_str(), Log::escape(std::to_string(v)).c_str());
  return 0;
}

// The last flush, and exit 5 with a last line when the run's progress is not on disk. A run
// that failed on its own (1, 4) keeps its code; the line is said all the same.
int finishRun(const Options& o, Game& game, int rc) {
  game.store->flush();
  rc = finishRecording(o, game, rc);
  if (!game.store->unsaved()) return rc;
  const std::string line = "progress not saved: " + game.store->unsavedReason();
  game.engine->log().write(line);
  // With --log the log line already reached stderr.
  if (!game.engine->log().echo()) std::fprintf(stderr, "skybus: %s\n", Log::escape(line).c_str());
  return rc == 0 || rc == 3 ? kExitNotSaved : rc;
}

int runHeadless(const Options& o, Game& game) {
  Engine& e = *game.engine;
  while (!e.quitRequested()) {
    if (o.maxSeconds && e.time().unscaledTime() + 1e-9 >= *o.maxSeconds) return finishRun(o, game, 3);
    e.runFrame();
  }
  return finishRun(o, game, 0);
}

#ifdef SKYBUS_HAS_WINDOW
window::WindowOptions windowOptions(const Options& o, const Game& game) {
  window::WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.fullscreen = o.fullscreen;
  wo.vsync = o.vsync;
  wo.lowQuality = o.lowQuality;
  // Without --quality the settings screen's choice holds, and a change shows at once.
  if (!o.qualityGiven) {
    wo.lowQualityNow = [store = game.store] { return graphicsQuality(*store) == GraphicsQuality::Low; };
  }
  return wo;
}

// Without --headless a replay plays in a window at the size it was recorded with, each
// frame with its recorded step and input; the window's own input does not reach the game.
ReplayScreen replayWindow(const Options& given) {
  if (given.headless) return {};
  return [given](const Options& replayed, Game& game) {
    Options shown = given;
    shown.windowWidth = replayed.windowWidth;
    shown.windowHeight = replayed.windowHeight;
    window::WindowOptions wo = windowOptions(shown, game);
    wo.liveInput = false;
    std::string why;
    auto win = window::WindowFrontEnd::open(*game.engine, wo, why);
    if (!win) {
      std::fprintf(stderr, "skybus: %s; the replay plays headless instead\n", why.c_str());
      return false;
    }
    while (win->frame(*game.engine, [&] { return game.player->playFrame(); })) {
    }
    return true;
  };
}
#endif

// A scene that failed to load ends the run with its own code, whatever the loop said.
int exitCode(const Game& game, int rc) { return game.sceneLoadFailed ? kExitSceneLoadFailed : rc; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o;
  std::string error;
  if (!parseOptions(args, o, error)) {
    std::fprintf(stderr, "skybus: %s\n", Log::escape(error).c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (o.version) {
    std::printf("skybus %s\n", SKYBUS_VERSION);
    return 0;
  }
  if (o.printSave) return printSave(o);
#ifdef SKYBUS_HAS_WINDOW
  if (!o.replayFile.empty()) return playReplay(o, argv[0], replayWindow(o));
#else
  if (!o.replayFile.empty()) return playReplay(o, argv[0]);
#endif
  Game game;
  const auto assets = findAssets(o, argv[0]);
  if (!buildGame(o, assets, game, error)) {
    if (game.engine) game.engine->log().flush();  // the log's lines come before the error
    std::fprintf(stderr, "skybus: %s\n", Log::escape(error).c_str());
    return game.usageError ? 2 : 1;
  }
  handleSceneLoadFailures(game);
  game.engine->log().flushOnCrash();
#ifdef SKYBUS_HAS_WINDOW
  if (!o.headless && !o.drive) {
    window::WindowOptions wo = windowOptions(o, game);
    wo.screenshotFile = o.screenshotFile;
    wo.screenshotAt = o.screenshotAt;
    wo.benchFrames = o.benchFrames;
    wo.benchFrom = o.benchFrom;
    std::string why;
    if (auto win = window::WindowFrontEnd::open(*game.engine, wo, why)) {
      handleSceneLoadFailures(game, [w = win.get()](const std::string& text) { w->showMessage(text); });
      int rc = 0;
      if (o.autopilot) {
        // The bot plays on screen; a screenshot or a finished bench ends the run early.
        autopilot::Autopilot pilot(*game.engine, autopilot::optionsFrom(o), std::cout);
        rc = pilot.run([&] { return win->frame(*game.engine); });
        if (win->finished()) rc = win->exitCode();
      } else {
        rc = win->run(*game.engine, o.maxSeconds);
      }
      return exitCode(game, finishRun(o, game, rc));
    }
    // Where no window can be opened the play command still shows the game at work.
    std::fprintf(stderr, "skybus: %s; %s headless instead\n", why.c_str(),
                 o.autopilot ? "the autopilot plays" : "the autopilot plays level 1");
    if (!o.autopilot && !o.level && !o.levels) o.level = 1;
    o.autopilot = true;
  }
#endif
  if (o.autopilot) {
    autopilot::Autopilot pilot(*game.engine, autopilot::optionsFrom(o), std::cout);
    return exitCode(game, finishRun(o, game, pilot.run()));
  }
  if (o.drive) {
    // The driver's UI (its hit tests, rects and screenshots) is laid out at the --window size.
    if (auto* ui = game.engine->service<UiLayer>()) ui->setScreenSize(o.windowWidth, o.windowHeight);
    Driver driver(*game.engine);
#ifdef SKYBUS_HAS_WINDOW
    window::FrameGrabber grabber(*game.engine);
    driver.setScreenshot([&](const std::string& file, std::string& why) { return grabber.grab(file, why); });
#endif
    return exitCode(game, finishRun(o, game, driver.run(std::cin, std::cout)));
  }
  return exitCode(game, runHeadless(o, game));
}
