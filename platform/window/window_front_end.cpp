/*
 * Opens a window and drives the game through it one frame at a time. A frame drains the SDL event
 * queue into Input, sets the render quality, runs the engine by one step and then presents the
 * result. The timing starts as the events are read and ends after the swap, so a recorded frame
 * time covers the whole chain. A closed window and a finished screenshot or bench are kept as
 * flags, which end the loop at the next check.
 */
#include "platform/window/window_front_end.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/input/input.h"
#include "platform/render/font_atlas.h"
#include "platform/render/frame_stats.h"
#include "platform/render/render_service.h"
#include "platform/sound/sound_mixer.h"
#include "platform/ui/ui_layer.h"
#include "platform/window/focus_events.h"
#include "platform/window/gl_window.h"
#include "platform/window/key_map.h"
#include "platform/window/sdl_audio_back_end.h"

namespace sky::window {
namespace {

// Returns a string of its own, so several results can sit in one printf call: the temporaries live
// until that call returns. 16.666 becomes "16.67".
std::string formatMs(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

}  // namespace

// A failed window or renderer drops the half-built object, so the destructor has to cope with
// whatever was set up by then. Missing audio or game controllers are just logged.
std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(Engine& engine, const WindowOptions& options, std::string& error) {
  GlWindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = options.vsync && options.benchFrames <= 0;  // the bench measures drawing, not the display
  wo.hidden = options.hidden;
  // Started at low quality the window needs no depth buffer (see GlWindowOptions::depth); a
  // later switch to high draws through a full-size target instead.
  const bool startsLow = options.lowQualityNow ? options.lowQualityNow() : options.lowQuality;
  wo.depth = !startsLow;
  std::unique_ptr<WindowFrontEnd> fe(new WindowFrontEnd());
  fe->options_ = options;
  fe->window_ = GlWindow::open(wo, error);
  if (!fe->window_) return nullptr;
  fe->rendererName_ = fe->window_->rendererName();
  fe->renderer_ = std::make_shared<render::RenderService>(engine);
  const std::string font = options.fontPath.empty() ? render::FontAtlas::defaultFontPath().string() : options.fontPath;
  if (!fe->renderer_->init(font, error)) return nullptr;
  fe->renderer_->setWindowDepth(fe->window_->hasDepth());
  // This is the starting value; where lowQualityNow is set, frame() asks it again before each
  // engine frame.
  fe->renderer_->setQuality(options.lowQuality ? render::RenderQuality::Low : render::RenderQuality::High);
  // The engine shares ownership of the renderer, so dropping our pointer need not destroy it. That
  // is why the destructor calls shutdown() itself.
  engine.addService(fe->renderer_);
  engine.log().write("window: " + std::to_string(fe->window_->drawableWidth()) + "x" +
                     std::to_string(fe->window_->drawableHeight()) + " on " + fe->rendererName_ +
                     (fe->window_->vsyncOn() ? ", vsync" : ", no vsync"));
  if (options.audio) {
    if (auto* mixer = engine.service<SoundMixer>()) {
      std::string audioError;
      if (auto audio = SdlAudioBackEnd::open(audioError)) mixer->setBackEnd(std::move(audio));
      else engine.log().write(audioError);
    }
  }
  // A pad is a nice-to-have: without the subsystem the game plays on keys and touch.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) engine.log().write(std::string("no game controllers: ") + SDL_GetError());
  fe->resized(engine);
  // Taken last, so the first real-time step does not include the time spent loading the font and
  // opening audio.
  fe->lastTick_ = SDL_GetPerformanceCounter();
  return fe;
}

// renderer_ is still null when open() gave up on the window. Members are destroyed after this
// body, so window_ still exists during shutdown().
WindowFrontEnd::~WindowFrontEnd() {
  // GL objects go while the context is still current; the engine may outlive the window.
  if (renderer_) renderer_->shutdown();
}

void WindowFrontEnd::resized(Engine& engine) {
  const int w = window_->drawableWidth(), h = window_->drawableHeight();
  renderer_->setViewport(w, h);
  if (!options_.liveInput) return;  // a replay sets the UI's size from its frames
  if (auto* ui = engine.service<UiLayer>()) ui->setScreenSize(w, h);
}

// A null input means a replay or an engine without Input. Events are still drained then, so
// closing, resizing and F11 keep working.
bool WindowFrontEnd::pump(Engine& engine) {
  frameStart_ = SDL_GetPerformanceCounter();
  Input* input = options_.liveInput ? engine.service<Input>() : nullptr;
  const float rx = window_->pixelRatioX(), ry = window_->pixelRatioY();
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    if (gamepads_.handle(ev, input)) continue;
    switch (ev.type) {
      case SDL_QUIT: closed_ = true; break;
      case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized(engine);
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
        if (const auto focused = focusAfterWindowEvent(ev.window.event); focused && options_.liveInput) {
          engine.setFocus(*focused);
        }
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // A held key counts as one press; SDL's automatic repeats are dropped. The break leaves
        // the switch, not the event loop.
        if (ev.key.repeat != 0) break;
        Key k;
        if (!mapSdlKey(ev.key.keysym.sym, k)) break;
        // Handled before the input check, so it also works during a replay. With live input the
        // press goes on to the game as well.
        if (k == Key::F11 && ev.type == SDL_KEYDOWN) window_->toggleFullscreen();
        if (input == nullptr) break;
        if (ev.type == SDL_KEYDOWN) input->pressKey(k);
        else input->releaseKey(k);
        break;
      }
      // The mouse is one finger: pointer 0. SDL's mouse copies of touches are skipped, the
      // touches come on their own below.
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || input == nullptr) break;
        // Remembers that a Down was sent, so moves without a button are ignored and an Up is sent
        // just for a press the game has seen.
        mouseDown_ = true;
        // Mouse positions come in window units and the game gets drawable pixels: at a ratio of 2,
        // x = 100 becomes 200.
        input->pushPointer({PointerEvent::Type::Down, 0, {static_cast<float>(ev.button.x) * rx, static_cast<float>(ev.button.y) * ry}});
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_ || input == nullptr) break;
        input->pushPointer({PointerEvent::Type::Move, 0, {static_cast<float>(ev.motion.x) * rx, static_cast<float>(ev.motion.y) * ry}});
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT || !mouseDown_ || input == nullptr) break;
        mouseDown_ = false;
        input->pushPointer({PointerEvent::Type::Up, 0, {static_cast<float>(ev.button.x) * rx, static_cast<float>(ev.button.y) * ry}});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        if (input == nullptr) break;
        const auto type = ev.type == SDL_FINGERDOWN ? PointerEvent::Type::Down
                          : ev.type == SDL_FINGERUP ? PointerEvent::Type::Up : PointerEvent::Type::Move;
        // Fingers from 1 up; the mouse keeps 0.
        const int id = 1 + static_cast<int>(static_cast<uint64_t>(ev.tfinger.fingerId) % 1000u);
        // SDL gives touches as fractions of the window, so they scale by the drawable size instead
        // of the pixel ratio: 0.5 on 1280 pixels is 640.
        const Vec2 p{ev.tfinger.x * static_cast<float>(window_->drawableWidth()),
                     ev.tfinger.y * static_cast<float>(window_->drawableHeight())};
        input->pushPointer({type, id, p});
        break;
      }
      default: break;
    }
  }
  return !closed_;
}

// A fixed step wins over the 1/60 one, and both win over the clock. The real-time path moves
// lastTick_, so call it once per engine frame.
float WindowFrontEnd::step() {
  if (options_.fixedFrameDt > 0.0f) return options_.fixedFrameDt;
  // Screenshots and the bench show the same frames however fast the machine draws.
  if (!options_.screenshotFile.empty() || options_.benchFrames > 0) return 1.0f / 60.0f;
  const uint64_t now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastTick_ = now;
  return static_cast<float>(dt);  // the engine caps it
}

void WindowFrontEnd::present(Engine& engine) {
  // The tiny slack absorbs rounding in summed steps: a clock at 0.9999999995 counts as having
  // reached 1.0. The capture must come before the swap, after which the back buffer's contents are
  // undefined.
  if (!options_.screenshotFile.empty() && !finished_ && engine.time().time() + 1e-9 >= options_.screenshotAt) {
    std::string error;
    if (render::writePng(options_.screenshotFile, window_->capture(), error)) {
      engine.log().write("screenshot " + options_.screenshotFile);
    } else {
      std::fprintf(stderr, "skybus: %s\n", error.c_str());
      exitCode_ = 1;
    }
    // Set after a failed write too, so it is not retried on the next frame; exitCode_ carries the
    // failure.
    finished_ = true;
  }
  window_->swap();
  // A swap can return while drawing is still queued, so the bench waits here before reading the
  // end time.
  if (options_.benchFrames > 0) window_->finish();
  const uint64_t end = SDL_GetPerformanceCounter();
  // Leaves before both the time and the inset count are recorded, so the two figures cover the
  // same frames.
  if (options_.benchFrames > 0 && engine.time().time() + 1e-9 < options_.benchFrom) return;
  frameTimes_.push_back(static_cast<double>(end - frameStart_) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()));
  if (renderer_ && !renderer_->lastFrame().insets.empty()) ++insetFrames_;
  if (options_.benchFrames > 0 && !finished_ && frameTimes_.size() >= static_cast<size_t>(options_.benchFrames)) {
    const render::FrameStats s = render::summarizeFrameTimes(frameTimes_);
    std::printf("bench: %zu frames at %dx%d on %s: mean %s ms, p95 %s ms, max %s ms, %zu with an inset view\n",
                s.frames, window_->drawableWidth(), window_->drawableHeight(), rendererName_.c_str(),
                formatMs(s.meanMs).c_str(), formatMs(s.p95Ms).c_str(), formatMs(s.maxMs).c_str(), insetFrames_);
    // Piped output is usually buffered; this sends the line out at once.
    std::fflush(stdout);
    finished_ = true;
  }
}

void WindowFrontEnd::showMessage(const std::string& text) {
  if (options_.hidden || !window_) return;
  // Where the video driver has no message boxes (offscreen) this returns at once.
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "SkyBus", text.c_str(), window_->handle());
}

bool WindowFrontEnd::frame(Engine& engine) {
  // step() runs inside the callback, after the events were read, so a closed window takes no step.
  return frame(engine, [&] {
    engine.runFrame(step());
    return true;
  });
}

bool WindowFrontEnd::frame(Engine& engine, const std::function<bool()>& runFrame) {
  if (finished_ || !pump(engine)) return false;
  // Set before the engine runs, so a changed setting applies to this frame.
  if (options_.lowQualityNow) {
    renderer_->setQuality(options_.lowQualityNow() ? render::RenderQuality::Low : render::RenderQuality::High);
  }
  if (!runFrame()) return false;
  present(engine);
  return true;
}

// The finished check comes before the time limit, so a screenshot completed on the last allowed
// frame returns exitCode_ and not 3.
int WindowFrontEnd::run(Engine& engine, std::optional<double> maxSeconds) {
  while (!engine.quitRequested() && !finished_) {
    if (maxSeconds && engine.time().unscaledTime() + 1e-9 >= *maxSeconds) return 3;
    if (!frame(engine)) break;
  }
  return exitCode_;
}

}  // namespace sky::window
