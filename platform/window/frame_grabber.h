#pragma once
// Pictures of a headless game on demand (the driver's `screenshot FILE`): an offscreen GL
// surface of the UI layer's screen size with its own renderer, which draws the scene as it stands only
// when asked. Nothing of it runs in the engine's frames, so a headless run stays the same
// with or without pictures.
#include <memory>
#include <string>

#include "platform/core/engine.h"

namespace sky::render {
class RenderService;
}

namespace sky::window {

class GlWindow;

class FrameGrabber {
 public:
  explicit FrameGrabber(Engine& engine);
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  // Draws the current frame and writes it as a PNG; false with one line in `error` (no
  // display or GL context, or the file cannot be written). The window opens on first use.
  bool grab(const std::string& file, std::string& error);

 private:
  bool open(std::string& error);
  Engine& engine_;
  std::unique_ptr<GlWindow> window_;
  std::shared_ptr<render::RenderService> renderer_;
};

}  // namespace sky::window
