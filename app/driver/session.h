#pragma once
// What a driver command works on: the engine it plays, the window's picture taker (when the
// build has one) and the driver's own quit flag.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sky::app {

// Writes a picture of the current frame to `file`, or returns false with a line in `error`.
using ScreenshotFn = std::function<bool(const std::string& file, std::string& error)>;

struct DriverSession {
  Engine& engine;
  const ScreenshotFn& screenshot;
  bool& quit;
};

// A command line split into words: the command's name first, then its arguments.
using CommandWords = std::vector<std::string>;

}  // namespace sky::app
