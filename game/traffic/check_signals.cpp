/*
 * Polls the signal group a car was sent to: CheckSig starts a routine if red is lit, and that
 * routine starts itself anew after each wait until red is out, then clears the shared flag.
 */
#include "game/traffic/check_signals.h"

#include "platform/nav/nav_agent.h"

namespace sky {

namespace {
// Child 0 is the red lamp; a group or lamp that is gone counts as not red, so polling ends.
bool redLit(const SceneObject* group) {
  const SceneObject* red = group != nullptr ? group->child(0) : nullptr;
  return red != nullptr && red->active();
}
}  // namespace

void checkSignals::onFirstFrame() {
  StopAtSignal = false;
  if (auto* agent = object().getComponent<NavAgent>()) startSpeed_ = agent->speed();
}

void checkSignals::CheckSig(SceneObject* obj) {
  if (!redLit(obj)) return;
  StopAtSignal = true;
  startRoutine(CheckSignalPosition(refTo(obj)));
}

DelayedRoutine checkSignals::CheckSignalPosition(Ref<SceneObject> obj) {
  co_await wait(0.5f);
  if (redLit(obj.get())) {
    startRoutine(CheckSignalPosition(obj));
  } else {
    StopAtSignal = false;
    stopAllRoutines();  // also ends the polls of any other group this car watches
  }
}

}  // namespace sky
