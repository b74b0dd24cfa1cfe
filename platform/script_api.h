#pragma once
// ScriptApi: all of the engine that a game script may reach, reached from a component as
// game(). Every service comes as a reference that is never null: the Engine owns this seam
// and builds it from its services, and a service the engine was not given is made on first
// use with its plain back end (an empty Input, an in-memory store, a silent mixer), so no
// script tests for one. Scripts in game/ and ads/ see only this and the types it hands out.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/platform_id.h"

namespace sky {

class Engine;
class Input;
class Log;
class PhysicsWorld;
class PreferenceStore;
class Random;
class Scene;
class SceneObject;
class SoundMixer;
class Time;
class UiLayer;

class ScriptApi {
 public:
  explicit ScriptApi(Engine& engine) : engine_(engine) {}
  ScriptApi(const ScriptApi&) = delete;
  ScriptApi& operator=(const ScriptApi&) = delete;

  // --- services ---
  Input& input() const;            // keys, axes, pointer, acceleration, back key and focus of this frame
  PreferenceStore& store() const;  // the saved progress (named 32-bit integers)
  PhysicsWorld& physics() const;   // ray casts and the world the bodies live in
  UiLayer& ui() const;             // the widgets' pointer dispatch and the joystick's axes
  SoundMixer& sound() const;       // the music and effects gains and the mute switch

  // --- scenes ---
  Scene& scene() const;            // the loaded objects: look-ups by name, tag and component type
  void loadScene(int index);       // replaces the scene by its build index at the end of this frame
  int sceneIndex() const;          // the build index of the loaded scene
  // Creates an object tree from a template (under parent, or as a root), created and enabled
  // before it returns; nullptr, with the reason in the log, when the template fails.
  SceneObject* create(std::string_view templateName, SceneObject* parent = nullptr);

  // --- the run ---
  Log& log() const;                // the engine log (plain lines)
  Time& time() const;              // frame steps, TimeScale and the clocks
  Random& random() const;          // the run's seeded random source
  PlatformId platform() const;     // the device the game believes it runs on
  void post(std::function<void()> call);  // runs the call at the start of the next frame
  // Opens a link in the browser or store when its scheme is one of `schemes`; false (and a
  // log line) when refused.
  bool openLink(std::string_view url,
                const std::vector<std::string>& schemes = {"http", "https"});
  void quit();                     // ends the game after this frame (the save is written)

  // The seam of the engine running now, for the few static accessors that have no component
  // to ask (the ads manager's); nullptr when no engine is alive.
  static ScriptApi* running();

 private:
  template <class T>
  T& need() const;
  Engine& engine_;
};

}  // namespace sky
