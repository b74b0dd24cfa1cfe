// skybus: the game, headless or windowed, with the automation driver and the autopilot.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/autopilot/autopilot_options.h"
#include "app/cli.h"
#include "app/driver.h"
#include "app/game_setup.h"
#include "platform/core/log.h"
#include "platform/store/preference_store.h"
#ifdef SKYBUS_HAS_WINDOW
#include "platform/window/frame_grabber.h"
#include "platform/window/window_front_end.h"
#endif

using namespace sky;
using namespace sky::app;

namespace {

int printSave(const Options& o) {
  const auto dir = o.saveDir.empty() ? PreferenceStore::defaultDir()
                                     : std::filesystem::path(o.saveDir);
  PreferenceStore store(dir);
  if (!store.problem().empty())
    std::fprintf(stderr, "skybus: %s\n", Log::escape(store.problem()).c_str());
  for (const auto& [k, v] : store.all()) std::printf("%s=%d\n", k.c_str(), v);
  return 0;
}

int runHeadless(const Options& o, Game& game) {
  Engine& e = *game.engine;
  while (!e.quitRequested()) {
    if (o.maxSeconds && e.time().unscaledTime() + 1e-9 >= *o.maxSeconds) {
      game.store->flush();
      return 3;
    }
    e.runFrame();
  }
  game.store->flush();
  return 0;
}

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
  Game game;
  const auto assets = findAssets(o, argv[0]);
  if (!buildGame(o, assets, game, error)) {
    std::fprintf(stderr, "skybus: %s\n", Log::escape(error).c_str());
    return game.usageError ? 2 : 1;
  }
#ifdef SKYBUS_HAS_WINDOW
  if (!o.headless && !o.drive) {
    window::WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    wo.vsync = o.vsync;
    wo.screenshotFile = o.screenshotFile;
    wo.screenshotAt = o.screenshotAt;
    wo.benchFrames = o.benchFrames;
    wo.benchFrom = o.benchFrom;
    wo.lowQuality = o.lowQuality;
    std::string why;
    if (auto win = window::WindowFrontEnd::open(*game.engine, wo, why)) {
      int rc = 0;
      if (o.autopilot) {
        // The bot plays on screen; a screenshot or a finished bench ends the run early.
        autopilot::Autopilot pilot(*game.engine, autopilot::optionsFrom(o), std::cout);
        rc = pilot.run([&] { return win->frame(*game.engine); });
        if (win->finished()) rc = win->exitCode();
      } else {
        rc = win->run(*game.engine, o.maxSeconds);
      }
      game.store->flush();
      return rc;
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
    const int rc = pilot.run();
    game.store->flush();
    return rc;
  }
  if (o.drive) {
    Driver driver(*game.engine);
#ifdef SKYBUS_HAS_WINDOW
    window::FrameGrabber grabber(*game.engine);
    driver.setScreenshot([&](const std::string& file, std::string& why) { return grabber.grab(file, why); });
#endif
    const int rc = driver.run(std::cin, std::cout);
    game.store->flush();
    return rc;
  }
  return runHeadless(o, game);
}
