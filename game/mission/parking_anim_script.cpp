/*
 * Keeps two of the object's first three children active at a time, in four timed pictures shown by
 * a routine that starts itself again.
 */
#include "game/mission/parking_anim_script.h"

#include "platform/core/scene_object.h"

namespace sky {

void ParkingAnimScript::onFirstFrame() { startRoutine(animate()); }

void ParkingAnimScript::picture(bool c0, bool c1, bool c2) {
  const bool on[3] = {c0, c1, c2};
  for (size_t i = 0; i < 3; ++i) {
    if (SceneObject* c = object().child(i)) c->setActive(on[i]);
  }
}

DelayedRoutine ParkingAnimScript::animate() {
  picture(false, true, true);
  co_await wait(0.5f);
  picture(true, false, true);
  co_await wait(0.5f);
  picture(true, true, false);
  co_await wait(0.5f);
  picture(true, false, true);
  co_await wait(0.5f);
  // The fourth picture has had its half second by now, so a round takes two seconds.
  startRoutine(animate());
}

}  // namespace sky
