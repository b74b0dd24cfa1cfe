/*
 * Installs the engine's load-failure handler, which reports the error and then either requests the
 * menu scene or marks the game as failed and quits; installing again replaces the earlier handler.
 */
#include "app/scene_failure.h"

#include <cstdio>

#include "platform/core/log.h"

namespace sky::app {

namespace {
constexpr int kMenuSceneIndex = 1;
}

void handleSceneLoadFailures(Game& game, std::function<void(const std::string&)> showMessage) {
  game.engine->onLoadFailed = [&game, show = std::move(showMessage)](int index, const std::string& error) {
    Engine& e = *game.engine;
    std::string line = error;
    if (index < 0 || index >= e.sceneCount()) {
      line += " (scenes/buildlist.json lists " + std::to_string(e.sceneCount()) +
              (e.sceneCount() == 1 ? " scene)" : " scenes)");
    }
    // With --log the engine's own line already reached stderr.
    if (!e.log().echo()) std::fprintf(stderr, "skybus: %s\n", Log::escape(line).c_str());
    if (show) show(line);
    // The menu's own failure is left out, since requesting it again could repeat the failure
    // without end.
    if (show && index != kMenuSceneIndex && kMenuSceneIndex < e.sceneCount()) {
      e.log().write("back to the main menu after a scene failed to load");
      e.requestLoad(kMenuSceneIndex);
      return;
    }
    game.sceneLoadFailed = true;
    e.quit();
  };
}

}  // namespace sky::app
