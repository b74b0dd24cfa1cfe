#pragma once
// The real game (every service, the shipped scenes, a fresh save folder) in a window, played
// frame by frame at a fixed 1/60 s step so a run shows the same frames on every machine.
// Everything reaches the game as SDL events (mouse, keys) that the front end takes in, the way
// a player's input does. Use it inside runInChild (gl_fixture.h).
#include <SDL2/SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "app/cli.h"
#include "app/game_setup.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui_layer.h"
#include "platform/window/gl_window.h"
#include "platform/window/window_front_end.h"
#include "tests/platform/window/window_fixture.h"

namespace sky::render::testing {

class GameWindow {
 public:
  // level: start in the level scene with that level (as --level), else at the start-up scene.
  // Returns "" or what went wrong.
  std::string open(const std::string& saveDir, std::optional<int> level, int width, int height,
                   bool hidden = true) {
    app::Options o;
    o.saveDir = saveDir;
    o.level = level;
    o.ads = "fill";
    std::string error;
    if (!app::buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/assets", game_, error)) return error;
    window::WindowOptions wo = hiddenOptions(width, height);
    wo.hidden = hidden;
    front_ = window::WindowFrontEnd::open(engine(), wo, error);
    if (!front_) return error;
    frame();
    return "";
  }

  Engine& engine() { return *game_.engine; }
  window::WindowFrontEnd& front() { return *front_; }
  SceneObject* find(const std::string& path) { return engine().scene().findPath(path); }
  bool shows(const std::string& path) {
    SceneObject* o = find(path);
    return o != nullptr && o->activeInTree();
  }

  // One frame: events in, the engine's frame (which draws), then the swap.
  void frame() {
    front_->pump(engine());
    engine().runFrame(front_->step());
    last_ = front_->glWindow().capture();
    front_->present(engine());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // Frames until `seconds` more of unscaled time have passed.
  void seconds(double s) {
    const double end = engine().time().unscaledTime() + s - 1e-6;
    while (engine().time().unscaledTime() < end) frame();
  }
  // Frames until the object shows, at most maxSeconds; false if it never did.
  bool until(const std::string& path, double maxSeconds) {
    const double end = engine().time().unscaledTime() + maxSeconds;
    while (!shows(path)) {
      if (engine().time().unscaledTime() >= end) return false;
      frame();
    }
    return true;
  }
  // The frame drawn last, before its swap.
  const RgbaImage& lastFrame() const { return last_; }

  // A key as SDL delivers it from the keyboard.
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    e.key.windowID = front_->glWindow().windowId();
    SDL_PushEvent(&e);
  }
  // A left click at the centre of a UI object: press, a few frames, release, as a finger
  // would. False when the object has no place on screen.
  bool click(const std::string& path) {
    SceneObject* o = find(path);
    auto* ui = engine().service<UiLayer>();
    if (o == nullptr || ui == nullptr) return false;
    const auto rect = ui->screenRect(*o);
    if (!rect) return false;
    const Vec2 c = rect->center();
    mouse(SDL_MOUSEBUTTONDOWN, c);
    frames(3);
    mouse(SDL_MOUSEBUTTONUP, c);
    frames(2);
    return true;
  }

 private:
  void mouse(Uint32 type, Vec2 p) {
    const float rx = front_->glWindow().pixelRatioX(), ry = front_->glWindow().pixelRatioY();
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(p.x / rx);
    e.button.y = static_cast<Sint32>(p.y / ry);
    e.button.windowID = front_->glWindow().windowId();
    SDL_PushEvent(&e);
  }

  app::Game game_;
  // The front end goes first: its GL objects need the window, and the engine holds its
  // render service.
  std::unique_ptr<window::WindowFrontEnd> front_;
  RgbaImage last_;
};

}  // namespace sky::render::testing
