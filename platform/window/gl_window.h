#pragma once
// The SDL2 window with its OpenGL 3.3 core context. Only this file and the event and audio
// code talk to SDL.
#include <memory>
#include <string>

#include "platform/render/rgba_image.h"

struct SDL_Window;

namespace sky::window {

struct GlWindowOptions {
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool vsync = true;
  bool hidden = false;  // tests and benchmarks draw without showing anything
  bool offscreen = false;  // SDL's offscreen driver: pictures without any display
  // A depth buffer on the window. Low quality draws its 3D view into a target of its own, and a
  // window without depth lets the rasteriser copy that view and blend the UI on its fast path.
  bool depth = true;
  std::string title = "SkyBus";
};

class GlWindow {
 public:
  // nullptr with one line in `error` when no display or no GL 3.3 context can be had.
  static std::unique_ptr<GlWindow> open(const GlWindowOptions& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Size of the drawable in pixels (differs from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  // Drawable pixels per window unit, for mouse coordinates.
  float pixelRatioX() const;
  float pixelRatioY() const;
  void toggleFullscreen();
  void swap();
  // Waits until the GL has drawn everything issued (the bench counts the whole frame).
  void finish();
  // The back buffer as it is now, top row first.
  render::RgbaImage capture() const;
  // "llvmpipe (LLVM 15.0.6, 256 bits) / 4.5 (Core Profile) Mesa 22.3.6"
  std::string rendererName() const;
  bool vsyncOn() const { return vsync_; }
  bool hasDepth() const { return depth_; }
  unsigned windowId() const;
  SDL_Window* handle() const { return window_; }

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  bool depth_ = true;
  bool fullscreen_ = false;
};

}  // namespace sky::window
