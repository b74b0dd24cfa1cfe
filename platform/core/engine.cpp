/*
 * Drives the game: each frame runs posted calls, services, time, physics, component callbacks,
 * routines and rendering in a fixed order, then applies deferred destroys and at most one
 * requested scene load. Component callbacks go through the lists of scene_.order(), service phases
 * through forEachService. While a frame or a load runs, gCurrent points at this engine, and
 * afterwards the one that was current before is put back. Failed loads and templates leave their
 * reason in lastError_ and the log.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/open_url.h"

namespace sky {

namespace {
Engine* gCurrent = nullptr;
}

const char* platformName(PlatformId p) {
  switch (p) {
    case PlatformId::Desktop: return "desktop";
    case PlatformId::Android: return "android";
    case PlatformId::IOS: return "ios";
    case PlatformId::Editor: return "editor";
  }
  return "desktop";
}

// Compares against platformName, so the two cannot drift apart. The match is exact and
// case-sensitive, and out is left untouched when nothing matches.
bool parsePlatform(std::string_view s, PlatformId& out) {
  for (PlatformId p : {PlatformId::Desktop, PlatformId::Android, PlatformId::IOS,
                       PlatformId::Editor}) {
    if (s == platformName(p)) {
      out = p;
      return true;
    }
  }
  return false;
}

Engine::Engine(EngineConfig config) : config_(config), random_(config.seed) {
  time_.setFixedDeltaTime(config_.fixedDt);
  if (!config_.headless) linkOpener_ = [](const std::string& url) { launchBrowser(url); };
  previous_ = gCurrent;
  gCurrent = this;
}

Engine::~Engine() {
  // The scene goes first, while the services still exist, so whatever its teardown calls can still
  // reach them.
  scene_.clear();
  routines_.clear();
  posted_.clear();
  services_.clear();
  if (gCurrent == this) gCurrent = previous_;
}

Engine* Engine::current() { return gCurrent; }

void Engine::refuseService(bool missing) {
  log_.write(missing ? "service refused: none given"
                     : "service refused: the engine already has a service of that type");
}

size_t Engine::nextSlot() {
  // One counter for the whole process: a service type has the same slot in every engine, and
  // typed_ holds nullptr for types this engine lacks.
  static size_t counter = 0;
  return counter++;
}

// Index-based, so a service added while the loop runs (a lookup that creates one) neither
// invalidates the walk nor is called before the next phase.
template <class Fn>
void Engine::forEachService(Fn&& fn) {
  const size_t n = services_.size();
  for (size_t i = 0; i < n; ++i) {
    EngineService* s = services_[i].get();
    fn(*s);
  }
}

void Engine::dispatchPhysicsStep() {
  auto order = scene_.order();
  for (Component* c : order->physicsStep) {
    // Checked again for each component, because an earlier callback in the same pass may have
    // disabled it or deactivated its object.
    if (c->live_ && c->started_ && c->object_->activeInTree()) c->onPhysicsStep();
  }
}

void Engine::runFrame(float realDt) {
  Engine* prev = gCurrent;
  gCurrent = this;
  ++time_.frameCount_;

  // 1. the calls posted in the frame before, then input and events
  runPosted();
  forEachService([&](EngineService& s) { s.beginFrame(); });

  // 2. time
  float step = realDt;
  // Written as a negated comparison so that NaN becomes 0 too, not just negative steps.
  if (!(step >= 0.0f)) step = 0.0f;
  step = std::min(step, static_cast<float>(kMaxFrameStep));
  time_.unscaledDeltaTime_ = step;
  // The cap applies before the scale: a 1 s hitch at timeScale 2 gives 0.25 s unscaled but 0.5 s
  // of game time, or 25 physics steps of 0.02 s.
  time_.deltaTime_ = step * time_.timeScale_;
  time_.unscaledTime_ += static_cast<double>(step);
  time_.time_ += static_cast<double>(time_.deltaTime_);

  // 3. first frames
  scene_.runFirstFrames();

  // 4. physics
  accumulator_ += static_cast<double>(time_.deltaTime_);
  const double fixed = static_cast<double>(time_.fixedDeltaTime_);
  int steps = 0;
  if (fixed > 0.0) {
    // The tolerance lets a step run when rounding leaves the sum a hair short. At 1/60 s frames
    // and 0.02 s steps, the first frame runs none and the next five run one each.
    while (accumulator_ + 1e-9 >= fixed) {
      if (steps == kMaxPhysicsSteps) {
        // Drops the whole steps still owed but keeps the fraction, so the backlog does not carry
        // over into the next frame.
        accumulator_ = std::fmod(accumulator_, fixed);
        break;
      }
      ++steps;
      accumulator_ -= fixed;
      time_.inPhysicsStep_ = true;
      dispatchPhysicsStep();
      forEachService([&](EngineService& s) { s.physicsStep(time_.fixedDeltaTime_); });
      time_.inPhysicsStep_ = false;
    }
    // The tolerance above can leave a tiny negative remainder.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
  }
  physicsStepsLastFrame_ = steps;

  // 5. first frames of components enabled during physics
  scene_.runFirstFrames();

  // 6. frame
  {
    auto order = scene_.order();
    for (Component* c : order->frame) {
      if (c->live_ && c->started_ && c->object_->activeInTree()) c->onFrame();
    }
  }

  // 7. routines
  routines_.resumeDue();

  // 8. after frame
  {
    auto order = scene_.order();
    for (Component* c : order->afterFrame) {
      if (c->live_ && c->started_ && c->object_->activeInTree()) c->onAfterFrame();
    }
  }

  // 9. render
  forEachService([&](EngineService& s) { s.render(); });

  // 10. end of frame
  forEachService([&](EngineService& s) { s.endFrame(); });
  scene_.flushDestroys();
  if (pendingLoad_) {
    const int index = *pendingLoad_;
    // Cleared before loading, so a request made during the load is kept for the end of the next
    // frame.
    pendingLoad_.reset();
    if (!loadNow(index) && onLoadFailed) onLoadFailed(index, lastError_);
  }
  // The frame's log lines reach the file in one write.
  log_.flush();
  gCurrent = prev != nullptr ? prev : this;
}

void Engine::post(std::function<void()> call) {
  if (call) posted_.push_back(std::move(call));
}

// What these calls post waits for the frame after.
void Engine::runPosted() {
  if (posted_.empty()) return;
  std::vector<std::function<void()>> due;
  // Swapping also keeps the loop's vector unchanged when one of the calls posts another.
  due.swap(posted_);
  for (auto& call : due) call();
}

void Engine::runFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) runFrame();
}

// Counts unscaled time, so it still ends when timeScale is 0. The tolerance avoids an extra frame
// when the sum lands just below the target.
void Engine::runSeconds(double seconds) {
  const double until = time_.unscaledTime() + seconds;
  do {
    runFrame();
  } while (time_.unscaledTime() + 1e-9 < until && !quitRequested_);
}

void Engine::requestLoad(int index) { pendingLoad_ = index; }

bool Engine::loadNow(int index) {
  if (index < 0 || index >= sceneCount()) {
    // Said in lastError too: the CLI and the driver report the failure with it.
    lastError_ = "scene load refused: index " + std::to_string(index) + " is not in the build list";
    log_.write(lastError_);
    return false;
  }
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::string error;
  // Everything that can fail happens before the replace below, so a failed load leaves the current
  // scene and its index as they were.
  if (!sceneBuilder_ || !sceneBuilder_(*this, buildList_[static_cast<size_t>(index)], roots, error)) {
    lastError_ = error.empty() ? "no scene builder" : error;
    log_.write(lastError_);
    return false;
  }
  Engine* prev = gCurrent;
  gCurrent = this;
  currentScene_ = index;
  scene_.replace(std::move(roots));
  forEachService([&](EngineService& s) { s.sceneLoaded(index); });
  gCurrent = prev != nullptr ? prev : this;
  return true;
}

SceneObject* Engine::instantiate(std::string_view templateName, SceneObject* parent) {
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::string error;
  const std::string name(templateName);
  if (!templateBuilder_ || !templateBuilder_(*this, name, roots, error) || roots.empty()) {
    lastError_ = error.empty() ? "template '" + name + "' could not be created" : error;
    log_.write(lastError_);
    return nullptr;
  }
  // Only the first root is used; further roots a template builder returns are dropped.
  return scene_.add(std::move(roots.front()), parent);
}

void Engine::quit() {
  if (onQuit) onQuit();
  // The frame in progress still finishes; runFrames and runSeconds look at the flag between
  // frames.
  quitRequested_ = true;
}

void Engine::setFocus(bool focused) {
  if (focused == focused_) return;
  focused_ = focused;
  forEachService([&](EngineService& s) { s.focusChanged(focused); });
  // Written out now: a phone may end an app in the background without another frame.
  if (!focused && onFocusLost) onFocusLost();
}

bool Engine::openUrl(std::string_view url, const std::vector<std::string>& allowedSchemes) {
  const std::string scheme = urlScheme(url);
  const bool allowed = !scheme.empty() && std::find(allowedSchemes.begin(), allowedSchemes.end(),
                                                    scheme) != allowedSchemes.end();
  if (!allowed) {
    log_.write("open url refused: " + std::string(url));
    return false;
  }
  openedUrls_.emplace_back(url);
  // Recorded first, so openedUrls_ has the link even without an opener. The true returned means
  // allowed and recorded, not that a browser opened.
  if (linkOpener_) linkOpener_(openedUrls_.back());
  return true;
}

}  // namespace sky
