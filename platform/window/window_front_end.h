#pragma once
// The windowed way to run the game: an SDL2 window with an OpenGL 3.3 core context, real
// time frames (the engine caps the step), the renderer as an engine service, mouse and touch
// fed to Input as pointers, keys as keys, SDL audio for the sound mixer, screenshots and
// frame-time figures.
//
//   std::string err;
//   auto win = WindowFrontEnd::open(engine, options, err);
//   if (!win) { print err; run headless instead; }
//   return win->run(engine, maxSeconds);     // or: while (win->pump(engine)) { engine.runFrame(win->step()); win->present(engine); }
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/window/gamepad.h"

namespace sky::render {
class RenderService;
}

namespace sky::window {

class GlWindow;

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;           // draw without showing a window (tests)
  bool audio = true;
  std::string screenshotFile;    // PNG of the first frame at or past screenshotAt game seconds
  double screenshotAt = 0.0;
  int benchFrames = 0;           // > 0: run this many frames, print mean and p95, stop
  double benchFrom = 0.0;        // game seconds before the bench starts timing
  // > 0: every frame steps this long instead of the real time, so a screenshot shows the same
  // moment however fast the machine draws. Screenshots and the bench use 1/60 when this is 0.
  float fixedFrameDt = 0.0f;
  std::string fontPath;          // empty: Lato Bold
  bool lowQuality = false;       // no shadow map and no clouds (the phone's browser)
  // When set, asked before every frame and it wins over lowQuality: the player's setting can
  // change between frames.
  std::function<bool()> lowQualityNow;
  // False while a replay plays: the window's keys, pointer, pads, focus and size do not reach
  // the game (the replay feeds them); closing the window still stops it.
  bool liveInput = true;
};

class WindowFrontEnd {
 public:
  // nullptr and one line in `error` when no display or no GL 3.3 context is available
  // ("no display ..."); the caller then runs headless.
  static std::unique_ptr<WindowFrontEnd> open(Engine& engine, const WindowOptions& options, std::string& error);
  ~WindowFrontEnd();
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  // Frames until the window closes, the game quits, the screenshot is written, the bench is
  // done, or maxSeconds of unscaled time pass. Returns 0, 3 after maxSeconds, 1 when the
  // screenshot could not be written.
  int run(Engine& engine, std::optional<double> maxSeconds = std::nullopt);

  // One frame: pump, run the engine a step, present. False (and no frame) once the window
  // was closed or the screenshot or bench is done.
  bool frame(Engine& engine);
  // The same with the engine frame run by `runFrame` (a replay's frame with its recorded
  // step); false and no present when it ran none.
  bool frame(Engine& engine, const std::function<bool()>& runFrame);

  // Takes the window's events into Input (keys, mouse as pointer 0, touches, game
  // controllers), unless liveInput is off; false once the window was closed.
  bool pump(Engine& engine);
  // The step for the next engine frame: real time since the last call, or the fixed step.
  float step();
  // After engine.runFrame: takes the screenshot if due, swaps, counts bench frames.
  void present(Engine& engine);
  // True when the screenshot was written or the bench finished.
  bool finished() const { return finished_; }
  // A message box over the window (none when the window is hidden); returns once it is closed.
  void showMessage(const std::string& text);
  int exitCode() const { return exitCode_; }

  const std::string& rendererName() const { return rendererName_; }
  // The window's frame times so far, in milliseconds.
  const std::vector<double>& frameTimes() const { return frameTimes_; }
  // How many of the timed frames drew an inset view over the main one.
  size_t insetFrames() const { return insetFrames_; }
  GlWindow& glWindow() { return *window_; }

 private:
  WindowFrontEnd() = default;
  void resized(Engine& engine);

  WindowOptions options_;
  std::unique_ptr<GlWindow> window_;
  std::shared_ptr<render::RenderService> renderer_;
  std::string rendererName_;
  uint64_t lastTick_ = 0;
  uint64_t frameStart_ = 0;
  std::vector<double> frameTimes_;
  size_t insetFrames_ = 0;  // timed frames that drew an inset view too
  Gamepads gamepads_;
  bool mouseDown_ = false;
  bool closed_ = false;
  bool finished_ = false;
  int exitCode_ = 0;
};

}  // namespace sky::window
