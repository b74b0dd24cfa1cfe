#pragma once
// Component: a script or engine part attached to a SceneObject, with the engine lifecycle.
//
// onCreate      when its object first becomes active in the tree (also while disabled)
// onEnable      each time it becomes enabled and active
// onFirstFrame  once, before its first onPhysicsStep or onFrame
// onFrame       every frame;  onPhysicsStep every physics step;  onAfterFrame after all onFrames
// onContact*/onTrigger*  collision and trigger callbacks after each physics step
// onDisable, onDestroy
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace sky {

class SceneObject;
class Engine;
class Log;
class ScriptApi;

// The callbacks of every frame, step and touch that a component class has its own body for.
// The frame loop and the physics world call a component only for the ones it has, so the
// thousands of components without any cost nothing.
enum FrameCallbacks : uint8_t {
  kCallsFrame = 1 << 0,
  kCallsAfterFrame = 1 << 1,
  kCallsPhysicsStep = 1 << 2,
  kCallsContacts = 1 << 3,      // onContactBegin or onContactEnd
  kCallsTriggerEdges = 1 << 4,  // onTriggerBegin or onTriggerEnd
  kCallsTriggerStep = 1 << 5,   // onTriggerStep: sent every step while a trigger is touched
  kCallsAll = kCallsFrame | kCallsAfterFrame | kCallsPhysicsStep | kCallsContacts | kCallsTriggerEdges |
              kCallsTriggerStep,
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
  // What a game script reaches of the engine (platform/script_api.h).
  ScriptApi& game() const;
  // The whole engine, for the platform's own components; scripts use game().
  Engine& engine() const;
  const Time& time() const;
  void log(std::string_view line) const;

  // The registered type name ("HelicopterController"); set by whoever creates the component.
  const std::string& typeName() const { return typeName_; }
  void setTypeName(std::string name) { typeName_ = std::move(name); }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  // Enabled, created, and its object active in the tree and not being destroyed.
  bool isLive() const;

  // Starts a routine owned by this component. Refused (with a log line) while the object is
  // not active in the tree.
  bool startRoutine(DelayedRoutine routine);
  // Ends every routine of this component; from inside one of them it takes effect when that
  // one suspends or returns.
  void stopAllRoutines();

  // Which of onFrame, onAfterFrame, onPhysicsStep and the touch callbacks to call (all unless
  // told otherwise).
  // Set by whoever creates the component, before it is attached; see frameCallbacksOf<T>.
  uint8_t frameCallbacks() const { return frameCallbacks_; }
  void setFrameCallbacks(uint8_t mask) { frameCallbacks_ = mask; }

  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onFirstFrame() {}
  virtual void onFrame() {}
  virtual void onPhysicsStep() {}
  virtual void onAfterFrame() {}
  virtual void onContactBegin(const Collision&) {}
  virtual void onContactEnd(const Collision&) {}
  virtual void onTriggerBegin(const Collision&) {}
  virtual void onTriggerStep(const Collision&) {}
  virtual void onTriggerEnd(const Collision&) {}
  virtual void onDisable() {}
  virtual void onDestroy() {}

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;

  // What every call and liveness check reads sits together, ahead of the name.
  SceneObject* object_ = nullptr;
  RoutineOwner* routines_ = nullptr;
  uint8_t frameCallbacks_ = kCallsAll;
  bool enabled_ = true;
  bool created_ = false;    // onCreate ran
  bool live_ = false;       // onEnable ran and onDisable has not yet
  bool started_ = false;    // onFirstFrame ran
  bool firstFrameQueued_ = false;
  std::string typeName_ = "Component";
};

namespace component_detail {
// True when T neither declares nor inherits an own onFrame etc.: the member pointer then still
// names Component. Not reachable (a private override) counts as having one.
template <class T>
constexpr bool inheritsFrame =
    requires { requires std::is_same_v<decltype(&T::onFrame), void (Component::*)()>; };
template <class T>
constexpr bool inheritsAfterFrame =
    requires { requires std::is_same_v<decltype(&T::onAfterFrame), void (Component::*)()>; };
template <class T>
constexpr bool inheritsPhysicsStep =
    requires { requires std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>; };
using Touch = void (Component::*)(const Collision&);
template <class T>
constexpr bool inheritsContacts = requires {
  requires std::is_same_v<decltype(&T::onContactBegin), Touch>;
  requires std::is_same_v<decltype(&T::onContactEnd), Touch>;
};
template <class T>
constexpr bool inheritsTriggerEdges = requires {
  requires std::is_same_v<decltype(&T::onTriggerBegin), Touch>;
  requires std::is_same_v<decltype(&T::onTriggerEnd), Touch>;
};
template <class T>
constexpr bool inheritsTriggerStep =
    requires { requires std::is_same_v<decltype(&T::onTriggerStep), Touch>; };
}  // namespace component_detail

// The callbacks class T has its own body for, worked out at compile time.
template <class T>
constexpr uint8_t frameCallbacksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  uint8_t mask = 0;
  if constexpr (!component_detail::inheritsFrame<T>) mask |= kCallsFrame;
  if constexpr (!component_detail::inheritsAfterFrame<T>) mask |= kCallsAfterFrame;
  if constexpr (!component_detail::inheritsPhysicsStep<T>) mask |= kCallsPhysicsStep;
  if constexpr (!component_detail::inheritsContacts<T>) mask |= kCallsContacts;
  if constexpr (!component_detail::inheritsTriggerEdges<T>) mask |= kCallsTriggerEdges;
  if constexpr (!component_detail::inheritsTriggerStep<T>) mask |= kCallsTriggerStep;
  return mask;
}

}  // namespace sky
