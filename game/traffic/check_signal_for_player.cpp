#include "game/traffic/check_signal_for_player.h"

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/script_api.h"

namespace sky {

// A hit rewrites every field of `hit` and keeps the references that name what they named
// before, so only a miss empties it.
bool checkSignalForPlayer::cast(const Vec3& origin, const Vec3& direction, float reach) {
  if (game().physics().raycast(origin, direction, reach, hit)) return true;
  hit = RaycastHit{};
  return false;
}

// The stop line's own object when the ray met a collider tagged "sigstop".
SceneObject* checkSignalForPlayer::stopLineHit() const {
  Collider* c = hit.collider.get();
  SceneObject* o = c != nullptr ? &c->object() : nullptr;
  return o != nullptr && o->tag() == "sigstop" ? o : nullptr;
}

namespace {
bool lampLit(const SceneObject* stopLine, size_t lamp) {
  const SceneObject* group = stopLine->parent();
  const SceneObject* l = group != nullptr ? group->child(lamp) : nullptr;
  return l != nullptr && l->active();
}
}  // namespace

void checkSignalForPlayer::onFrame() {
  // Both rays leave the bus's nose the same way; nothing between them moves it.
  const Vec3 origin = object().position();
  const Vec3 direction = object().forward();
  if (!cast(origin, direction, distance)) {
    log("chalta reh");
    detctSignal = false;
  } else if (SceneObject* line = stopLineHit(); line != nullptr && !detctSignal) {
    detctSignal = true;
    log("stop now");
    log(lampLit(line, 0) ? "ruk jao" : lampLit(line, 1) ? "ready to go" : "gooooooooo");
  }
  if (cast(origin, direction, distance1)) {
    if (SceneObject* line = stopLineHit(); line != nullptr && !detctSignal1) {
      detctSignal1 = true;
      log(lampLit(line, 0) ? "gameover" : "gameover not");
    }
  } else if (!detctSignal) {
    log("chalta reh");
    detctSignal1 = false;
  }
}

}  // namespace sky
