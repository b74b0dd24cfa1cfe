/*
 * Opens an SDL window with an OpenGL context, reports its size in pixels, presents frames and
 * reads them back as images. Setup follows the order SDL needs: driver hint, video subsystem,
 * attributes, window, context, then the version check and swap interval. A step that stops the
 * setup returns null and puts one line in the error string. The calls that finish, capture and
 * name the renderer act on whichever context is current; creating a context makes it current, and
 * nothing here switches back to an earlier one.
 */
#include "platform/window/gl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace sky::window {

std::unique_ptr<GlWindow> GlWindow::open(const GlWindowOptions& options, std::string& error) {
  // Has to come before the video subsystem starts, because that is when SDL picks its driver. An
  // SDL_VIDEODRIVER in the environment takes precedence over this hint.
  if (options.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL may quietly pick its offscreen or dummy driver; that counts as no
  // display unless someone asked for it by name (tests render offscreen on purpose).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // With SDL_VIDEODRIVER unset, landing on "dummy" is refused; with it set to "offscreen", landing
  // on "offscreen" is accepted.
  if (driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !options.offscreen && (asked == nullptr || std::strcmp(asked, driver) != 0)) {
    error = "no display (set DISPLAY or WAYLAND_DISPLAY to play in a window)";
    // Gives back the subsystem reference taken by the init above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  // In the browser: WebGL2, which is OpenGL ES 3.0.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // SDL reads the attributes while creating the window and context, so they must all be set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, options.depth ? 24 : 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Owned from here on, so the early returns below destroy whatever has been created so far.
  std::unique_ptr<GlWindow> w(new GlWindow());
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width > 0 ? options.width : 1280,
                                options.height > 0 ? options.height : 720, flags);
  if (w->window_ == nullptr) {
    error = std::string("no display: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->fullscreen_ = options.fullscreen;
  w->depth_ = options.depth;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (w->context_ == nullptr) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
#ifndef __EMSCRIPTEN__
  // epoxy reports ten times the major version plus the minor, so 3.3 is 33. It asks the current
  // context, hence only after creation.
  if (epoxy_gl_version() < 33) {
    error = "no OpenGL 3.3 core context: the driver offers " + std::to_string(epoxy_gl_version());
    return nullptr;
  }
#endif
  // Some servers (Xvfb) cannot sync to the display; then frames simply run unsynced.
  w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  return w;
}

GlWindow::~GlWindow() {
  // The context goes first, while the window it was made for still exists.
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // The video subsystem stays up until exit: shutting it down unloads the GL driver, whose
  // one-time allocations then show up as leaks, and reopening it costs time for nothing.
}

int GlWindow::drawableWidth() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  // Never below 1, so viewports and captures sized from it are not empty.
  return w > 0 ? w : 1;
}

int GlWindow::drawableHeight() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return h > 0 ? h : 1;
}

// Drawable pixels per window unit, for turning SDL's window coordinates into pixels: a window 1280
// wide with a 2560 pixel drawable gives 2. A window without width gives 1 instead of dividing by
// zero.
float GlWindow::pixelRatioX() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return w > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(w) : 1.0f;
}

float GlWindow::pixelRatioY() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return h > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(h) : 1.0f;
}

void GlWindow::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  SDL_SetWindowFullscreen(window_, fullscreen_ ? static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP) : 0u);
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

void GlWindow::finish() { glFinish(); }

// Reads the back buffer, so call it after drawing and before swap, which leaves that buffer's
// contents undefined. The read framebuffer binding and pack alignment stay changed afterwards.
render::RgbaImage GlWindow::capture() const {
  const int w = drawableWidth(), h = drawableHeight();
  render::RgbaImage img(w, h);
  std::vector<uint8_t> rows(img.pixels.size());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL rows run from the bottom.
  const size_t stride = static_cast<size_t>(w) * 4u;
  for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
    // Flips the picture to top row first: with h = 3, output row 0 comes from GL row 2.
    std::memcpy(&img.pixels[y * stride], &rows[(static_cast<size_t>(h) - 1 - y) * stride], stride);
  }
  // Every fourth byte is alpha. Blending can leave it below 255, which would make the saved
  // picture partly see-through.
  for (size_t i = 3; i < img.pixels.size(); i += 4) img.pixels[i] = 255;
  return img;
}

std::string GlWindow::rendererName() const {
  const auto* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // glGetString gives null when it fails, and building a std::string from null is undefined, hence
  // the "?".
  return std::string(r != nullptr ? r : "?") + " / " + (v != nullptr ? v : "?");
}

unsigned GlWindow::windowId() const { return SDL_GetWindowID(window_); }

}  // namespace sky::window
