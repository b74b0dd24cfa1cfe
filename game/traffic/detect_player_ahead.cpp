#include "game/traffic/detect_player_ahead.h"

#include <string>

#include "platform/core/number_text.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/physics_world.h"
#include "platform/script_api.h"

namespace sky {

namespace {
constexpr float kSightRange = 10.0f;
}  // namespace

void DetectPlayerAhead::onFirstFrame() {
  // Without a NavAgent, prevspeed keeps the value it already had.
  if (auto* agent = object().getComponent<NavAgent>()) prevspeed = agent->speed();
}

bool DetectPlayerAhead::cast(const Ref<SceneObject>& from) {
  SceneObject* p = from.get();
  if (p == nullptr) return false;
  if (world_ == nullptr) world_ = &game().physics();
  // A hit rewrites every field of `hit`, keeping references that name what they named
  // before; a miss empties it, but only once the frame's rays are done, so that a miss
  // followed by a hit on last frame's object costs no new references.
  missed_ = !world_->raycast(p->position(), p->forward(), kSightRange, hit);
  return !missed_;
}

PathMover* DetectPlayerAhead::mover() {
  if (mover_ == nullptr) mover_ = object().getComponent<PathMover>();
  return mover_;
}

void DetectPlayerAhead::changeSpeed(float v) {
  if (PathMover* m = mover()) m->ChangeSpeed(v);
}

void DetectPlayerAhead::judge() {
  SceneObject* seen = hit.object.get();
  if (seen != nullptr && seen->tag() == "Player") {
    playerdetected = true;
    changeSpeed(0.0f);
  } else {
    changeSpeed(prevspeed);
  }
}

void DetectPlayerAhead::onFrame() {
  look();
  if (missed_) {
    hit = RaycastHit{};
    missed_ = false;
  }
}

void DetectPlayerAhead::look() {
  // Every test needs playerdetected clear, so a braking frame is always followed by a release.
  if (cast(center) && !playerdetected) {
    judge();
    return;
  }
  if (cast(left) && !playerdetected) {
    judge();
    return;
  }
  if (cast(right) && !playerdetected) {
    judge();
  } else if (playerdetected) {
    playerdetected = false;
    const auto* agent = object().getComponent<NavAgent>();
    log("speeeeed : " + shortestFloat(agent != nullptr ? agent->speed() : 0.0f));
    changeSpeed(prevspeed);
  }
}

}  // namespace sky
