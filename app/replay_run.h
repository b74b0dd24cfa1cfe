#pragma once
// --record and --replay: a run written down as it is played, and played again from the file.
#include <functional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game_setup.h"

namespace sky::app {

// The state a run ended in, one line each: every saved key, the bus's pose and the clocks,
// floats in hexadecimal. A replay must end in the very same lines.
std::vector<std::string> endState(Game& game);

// With --record: writes the run's replay to the file (the run's exit code is kept; a file
// that cannot be written gives one line and exit 1 for a run that went well).
int finishRecording(const Options& o, Game& game, int rc);

// Plays the replay's frames to their end on a screen, given the replay's own options (its
// window size); false when it could not open one, and the frames then play headless.
using ReplayScreen = std::function<bool(const Options& replayOptions, Game& game)>;

// --replay: plays the file, headless or on `screen`. 0 when it ended as recorded, 1 when not,
// 2 for a file that is damaged, foreign or from another version (one line on stderr).
int playReplay(const Options& o, const char* argv0, const ReplayScreen& screen = {});

}  // namespace sky::app
