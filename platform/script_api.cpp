/*
 * Forwards what a game script asks for to one Engine. Scene, log, time and quit calls go straight
 * through, while input, store, UI and sound go through need(), which looks the service up and,
 * when the engine has none, makes a plain one and hands it over. The object holds only the engine
 * reference, so the engine must outlive it.
 */
#include "platform/script_api.h"

#include <memory>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

namespace sky {

namespace {
// The plain back end of each service, for an engine that was not given one.
template <class T>
std::shared_ptr<T> makePlain(Engine& engine) {
  // A constructor taking the engine is preferred. A type without one must be default
  // constructible, or the other branch does not compile.
  if constexpr (std::is_constructible_v<T, Engine&>) {
    return std::make_shared<T>(engine);
  } else {
    return std::make_shared<T>();
  }
}
}  // namespace

// Added as a service, so it gets its frame calls like one the assembly put in.
template <class T>
T& ScriptApi::need() const {
  if (T* s = engine_.service<T>()) return *s;
  auto made = makePlain<T>(engine_);
  // Taken before the move, because made must not be read afterwards. The reference is good for as
  // long as the engine keeps the service.
  T& ref = *made;
  engine_.addService(std::move(made));
  return ref;
}

Input& ScriptApi::input() const { return need<Input>(); }
PreferenceStore& ScriptApi::store() const { return need<PreferenceStore>(); }
PhysicsWorld& ScriptApi::physics() const { return PhysicsWorld::of(engine_); }
UiLayer& ScriptApi::ui() const { return need<UiLayer>(); }
SoundMixer& ScriptApi::sound() const { return need<SoundMixer>(); }

Scene& ScriptApi::scene() const { return engine_.scene(); }
void ScriptApi::loadScene(int index) { engine_.requestLoad(index); }
int ScriptApi::sceneIndex() const { return engine_.currentSceneIndex(); }
SceneObject* ScriptApi::create(std::string_view templateName, SceneObject* parent) {
  return engine_.instantiate(templateName, parent);
}

Log& ScriptApi::log() const { return engine_.log(); }
Time& ScriptApi::time() const { return engine_.time(); }
Random& ScriptApi::random() const { return engine_.random(); }
PlatformId ScriptApi::platform() const { return engine_.platform(); }
void ScriptApi::post(std::function<void()> call) { engine_.post(std::move(call)); }
bool ScriptApi::openLink(std::string_view url, const std::vector<std::string>& schemes) {
  return engine_.openUrl(url, schemes);
}
void ScriptApi::quit() { engine_.quit(); }

ScriptApi* ScriptApi::running() {
  Engine* e = Engine::current();
  return e != nullptr ? &e->scriptApi() : nullptr;
}

}  // namespace sky
