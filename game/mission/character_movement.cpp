/*
 * Walks passengers on foot and settles the reward for boarding. Each frame a boarding walker steps
 * towards the object tagged "door", then casts a short ray ahead. When the ray meets the Player,
 * the walker switches itself off, raises the static count that checkparking compares with the
 * level's target, and adds 500 to the stored cash. The drop-off walker only turns to its point and
 * steps towards it.
 */
#include "game/mission/character_movement.h"

#include <string>

#include "game/flight/sound_manager.h"
#include "game/flow/save_keys.h"
#include "game/mission/checkparking.h"
#include "platform/anim/animation.h"
#include "platform/anim/cash_pop.h"
#include "platform/core/scene.h"
#include "platform/physics/physics_world.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "platform/ui/text_label.h"

namespace sky {

namespace {
// Walkers step a fixed amount per frame, whatever the frame rate or TimeScale.
constexpr float kStepPerFrame = 0.06f;
// How far above the door the "+500" appears: over the bus's roof.
constexpr float kPopHeight = 2.5f;
}

void characterMovement::onFirstFrame() {
  if (SceneObject* sm = game().scene().find("SoundManager")) {
    sound = refTo(sm->getComponent<SoundManager>());
  }
}

void characterMovement::onFrame() {
  SceneObject& self = object();
  SceneObject* door = game().scene().findWithTag("door");
  temp = refTo(door);
  if (door != nullptr) {
    self.setPosition(math::moveTowards(self.position(), door->position(), kStepPerFrame));
  }
  RaycastHit hit;
  // The ray reaches 1 unit along the walker's own facing, so reaching the door is not enough: the
  // bus must also lie in front.
  if (!game().physics().raycast(self.position(), self.forward(), 1.0f, hit)) return;
  SceneObject* seen = hit.object.get();
  if (seen == nullptr || seen->tag() != "Player") return;
  if (!done) {
    done = true;
    if (SoundManager* s = sound.get()) s->ChildHurrah();
  }
  self.setActive(false);
  // Saturating keeps the count at its maximum instead of wrapping to a negative number, which
  // would fall below the target again.
  checkparking::passengerloadcount = math::addSaturated(checkparking::passengerloadcount, 1);
  if (SceneObject* d = dollar.get()) {
    if (auto* anim = d->getComponent<Animation>(); anim != nullptr && !anim->isPlaying()) anim->play();
  }
  // The reward shows where it was earned: over the bus's door.
  if (door != nullptr) CashPop::spawn(game().scene(), door->position() + Vec3{0.0f, kPopHeight, 0.0f}, 500);
  int32_t cash = 0;
  cash = addCash(game().store(), 500);
  if (TextLabel* label = cashtext.get()) label->text = std::to_string(cash);
}

void PassengerDropMovement::onFrame() {
  SceneObject* point = lastparking ? lastparking->child(2) : nullptr;
  if (point == nullptr) return;
  SceneObject& self = object();
  self.lookAt(point->position());
  self.setPosition(math::moveTowards(self.position(), point->position(), kStepPerFrame));
}

}  // namespace sky
