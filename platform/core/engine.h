#pragma once
// Engine: owns the scene, time, log, random, routines and the platform services, and runs the
// frame loop in the fixed order below. Headless and windowed runs use the same loop.
//
//  1. the calls posted in the frame before (post), then the services' beginFrame (input poll,
//     UI pointer dispatch, ad network events)
//  2. time: frame step (capped at kMaxFrameStep) x TimeScale, and the unscaled step
//  3. pending onFirstFrame
//  4. physics: for each whole fixed step of the accumulator (at most kMaxPhysicsSteps): every
//     onPhysicsStep, then the services' physicsStep (the physics world steps and sends contacts
//     and triggers)
//  5. pending onFirstFrame again
//  6. every onFrame
//  7. DelayedRoutine resumptions
//  8. every onAfterFrame
//  9. services' render
// 10. services' endFrame (store flush), deferred destroys, then a requested scene load; the
//     frame's log lines are written out
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/log.h"
#include "platform/core/platform_id.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/script_api.h"

namespace sky {


// Builds the detached object trees of a scene file or a template; returns false with an error
// line naming the file, the object path and the field.
using TreeBuilder = std::function<bool(Engine&, const std::string& nameOrPath,
                                       std::vector<std::shared_ptr<SceneObject>>& out,
                                       std::string& error)>;

// Frame and physics steps the command line accepts, in seconds. A frame never steps further than
// kMaxFrameStep, so at the smallest fixed step a frame runs 2,500 physics steps; the loop stops
// there whatever TimeScale asks and lets the rest of the time go.
inline constexpr double kMinStep = 1e-4;
inline constexpr double kMaxFrameStep = 0.25;
inline constexpr int kMaxPhysicsSteps = 2500;

struct EngineConfig {
  bool headless = true;
  float frameDt = 1.0f / 60.0f;
  float fixedDt = 0.02f;
  uint64_t seed = 1;
  PlatformId platform = PlatformId::Desktop;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine running now (the last one constructed that is still alive).
  static Engine* current();

  const EngineConfig& config() const { return config_; }
  Scene& scene() { return scene_; }
  Time& time() { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }
  // What the scripts may reach of this engine (a component's game()).
  ScriptApi& scriptApi() { return scriptApi_; }
  PlatformId platform() const { return config_.platform; }
  void setPlatform(PlatformId p) { config_.platform = p; }
  bool headless() const { return config_.headless; }

  // --- services ---
  // One service of each type: a second one (or none at all) is refused with a log line and
  // false, and the first stays in place. Services run in the order they were added, which
  // assembleEngine (platform/assembly) keeps in one place.
  template <class T>
  bool addService(std::shared_ptr<T> s) {
    const size_t slot = serviceSlot<T>();
    if (typed_.size() <= slot) typed_.resize(slot + 1, nullptr);
    if (s == nullptr || typed_[slot] != nullptr) {
      refuseService(s == nullptr);
      return false;
    }
    typed_[slot] = s.get();
    services_.push_back(std::move(s));
    return true;
  }
  // Every service, in the order their phases run.
  const std::vector<std::shared_ptr<EngineService>>& services() const { return services_; }
  template <class T>
  T* service() const {
    const size_t slot = serviceSlot<T>();
    return slot < typed_.size() ? static_cast<T*>(typed_[slot]) : nullptr;
  }

  // --- frames ---
  // One frame with the given real step (headless runs pass the fixed frame step).
  void runFrame(float realDt);
  void runFrame() { runFrame(config_.frameDt); }
  void runFrames(int count);
  // Frames until `seconds` of unscaled time have passed (at least one).
  void runSeconds(double seconds);
  // How many fixed physics steps the last frame ran (0 before the first frame, and in a
  // frame whose scaled step did not complete one).
  int physicsStepsLastFrame() const { return physicsStepsLastFrame_; }

  // --- scene chain ---
  void setBuildList(std::vector<std::string> scenes) { buildList_ = std::move(scenes); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  int sceneCount() const { return static_cast<int>(buildList_.size()); }
  int currentSceneIndex() const { return currentScene_; }
  void setSceneBuilder(TreeBuilder b) { sceneBuilder_ = std::move(b); }
  void setTemplateBuilder(TreeBuilder b) { templateBuilder_ = std::move(b); }
  // Deferred to the end of the frame; the last request of a frame wins. An index outside the
  // build list fails there like a scene file that cannot be loaded.
  void requestLoad(int index);
  // Replaces the scene now; used at start-up and by the end of a frame.
  bool loadNow(int index);
  // Creates an object tree from a named template (under parent, or as a root), running its
  // onCreate/onEnable before returning; nullptr (and a log line) when the template fails.
  SceneObject* instantiate(std::string_view templateName, SceneObject* parent = nullptr);
  // The last load or template error, for the CLI and the driver.
  const std::string& lastError() const { return lastError_; }

  // Runs `call` at the start of the next frame, before the services' beginFrame: for work that
  // must not happen inside the callback that asks for it (disposing of the object that called).
  void post(std::function<void()> call);

  // --- application ---
  void quit();
  bool quitRequested() const { return quitRequested_; }
  // Opens a link in the browser, only for the allowed schemes and never through a shell.
  bool openUrl(std::string_view url, const std::vector<std::string>& allowedSchemes = {"http",
                                                                                   "https"});
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }
  // What hands an allowed link on after it is recorded: by default the desktop's browser when
  // windowed and nothing when headless; empty to only record.
  void setLinkOpener(std::function<void(const std::string&)> opener) { linkOpener_ = std::move(opener); }
  std::function<void()> onQuit;  // flushes the store, set by the app
  // A requested load failed at the end of a frame (lastError() says why); the current scene
  // stays. Set by the app, which reports it and ends the game or goes back to the menu.
  std::function<void(int index, const std::string& error)> onLoadFailed;

  // --- focus ---
  // The front end tells when the window loses or gets back the focus, is minimised or the
  // page is hidden (switching apps, a call, the screen going off). Services hear it at once,
  // between frames; scripts see it through Input in the next frame. Only changes count.
  void setFocus(bool focused);
  bool focused() const { return focused_; }
  std::function<void()> onFocusLost;  // writes the save out, set by the app

 private:
  static size_t nextSlot();
  template <class T>
  static size_t serviceSlot() {
    static const size_t slot = nextSlot();
    return slot;
  }
  void dispatchPhysicsStep();
  void refuseService(bool missing);
  void runPosted();
  template <class Fn>
  void forEachService(Fn&& fn);

  EngineConfig config_;
  Time time_;
  Log log_;
  Random random_;
  RoutineScheduler routines_{time_};
  Scene scene_{*this};
  std::vector<std::shared_ptr<EngineService>> services_;
  std::vector<void*> typed_;
  std::vector<std::string> buildList_;
  TreeBuilder sceneBuilder_;
  TreeBuilder templateBuilder_;
  int currentScene_ = -1;
  std::optional<int> pendingLoad_;
  double accumulator_ = 0.0;
  int physicsStepsLastFrame_ = 0;
  bool quitRequested_ = false;
  bool focused_ = true;
  std::string lastError_;
  std::vector<std::string> openedUrls_;
  std::function<void(const std::string&)> linkOpener_;
  std::vector<std::function<void()>> posted_;
  ScriptApi scriptApi_{*this};
  Engine* previous_ = nullptr;
};

}  // namespace sky
