#pragma once
// The automation driver: one command a line in, one JSON object a line out. It plays the game
// from outside as a person would: through input, taps on UI objects, keys and axes. Its
// commands are the table in app/driver/command_table.h.
#include <iosfwd>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/driver/session.h"
#include "platform/core/engine.h"

namespace sky::app {

class Driver {
 public:
  explicit Driver(Engine& engine) : engine_(engine) {}

  // Handles one command line and returns its reply (always has "ok").
  nlohmann::json handle(const std::string& line);
  // Handles the line only when it asks a question; anything else is refused with a reply.
  nlohmann::json ask(const std::string& line);
  // Reads commands until "quit" or end of input; returns the exit code.
  int run(std::istream& in, std::ostream& out);

  bool quitRequested() const { return quit_; }

  // What `screenshot FILE` calls: writes a picture of the current frame, or false with a line.
  using Screenshot = ScreenshotFn;
  void setScreenshot(Screenshot fn) { screenshot_ = std::move(fn); }

 private:
  Engine& engine_;
  Screenshot screenshot_;
  bool quit_ = false;
};

// Splits a command line into words; double quotes group words.
std::vector<std::string> splitCommand(const std::string& line);

}  // namespace sky::app
