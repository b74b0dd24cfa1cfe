/*
 * Ties a component to its object, scene and engine. Engine, time, log and script API are all
 * reached through object_, so those accessors need an attached component, while setEnabled, isLive
 * and startRoutine also cope with a detached one. A component's routines share one RoutineOwner,
 * created at the first start.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sky {

Component::~Component() {
  if (routines_ != nullptr) {
    ++routines_->generation;
    routines_->release();
  }
}

Engine& Component::engine() const { return object_->engine(); }
ScriptApi& Component::game() const { return engine().scriptApi(); }
const Time& Component::time() const { return engine().time(); }
void Component::log(std::string_view line) const { engine().log().write(line); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (object_ != nullptr && object_->scene() != nullptr) object_->scene()->enabledChanged(this);
}

bool Component::isLive() const {
  return live_ && object_ != nullptr && object_->activeInTree();
}

bool Component::startRoutine(DelayedRoutine routine) {
  if (object_ == nullptr || object_->scene() == nullptr || !object_->activeInTree()) {
    const std::string who = object_ != nullptr ? object_->name() : std::string("?");
    if (object_ != nullptr && object_->scene() != nullptr) {
      log("Coroutine couldn't be started because the game object '" + who + "' is inactive!");
    }
    return false;
  }
  if (routines_ == nullptr) routines_ = new RoutineOwner();
  return engine().routines().start(std::move(routine), routines_);
}

void Component::stopAllRoutines() {
  // Ends the routines started under the old number; the owner stays, so a new routine can start
  // right away under the new one.
  if (routines_ != nullptr) ++routines_->generation;
}

}  // namespace sky
