#pragma once
// A scene asked for during play that cannot be loaded (a damaged file, an index the build list
// lacks): one line on stderr naming the file and the fault, then the game ends with exit 4, or,
// in a window, shows the message and goes back to the main menu (and ends when the menu itself
// is what failed).
#include <functional>
#include <string>

#include "app/game_setup.h"

namespace sky::app {

inline constexpr int kExitSceneLoadFailed = 4;

// showMessage is empty for headless runs; a windowed run passes what puts the line on screen.
void handleSceneLoadFailures(Game& game, std::function<void(const std::string&)> showMessage = {});

}  // namespace sky::app
