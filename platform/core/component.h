#pragma once
// Component: a script or engine part attached to a SceneObject, with the engine lifecycle.
//
// onCreate      when its object first becomes active in the tree (also while disabled)
// onEnable      each time it becomes enabled and active
// onFirstFrame  once, before its first onPhysicsStep or onFrame
// onFrame       every frame;  onPhysicsStep every physics step;  onAfterFrame after all onFrames
// onContact*/onTrigger*  collision and trigger callbacks after each physics step
// onDisable, onDestroy
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/contact.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace sky {

class SceneObject;
class Engine;
class Time;
class Log;

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  SceneObject& object() const { return *object_; }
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

  SceneObject* object_ = nullptr;
  RoutineOwner* routines_ = nullptr;
  std::string typeName_ = "Component";
  bool enabled_ = true;
  bool created_ = false;    // onCreate ran
  bool live_ = false;       // onEnable ran and onDisable has not yet
  bool started_ = false;    // onFirstFrame ran
  bool firstFrameQueued_ = false;
};

}  // namespace sky
