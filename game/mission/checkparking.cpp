/*
 * Turns trigger and contact events into flags that onFrame works through as a small state machine.
 * Four corner flags, or one contact with a "parking" object, start the bar. A full bar either
 * starts boarding, by setting parksucces, or ends the level when passengerloaded is set. Boarding
 * runs in delayed routines that enable the stop's walkers, whose own code raises
 * passengerloadcount; parkaccessfalse then clears parksucces and the controls return. parksucces
 * and passengerloadcount are static, so all instances share them.
 */
#include "game/mission/checkparking.h"

#include <cmath>
#include <string_view>

#include "game/flight/camera_controller.h"
#include "game/flight/chase_view.h"
#include "game/flight/sound_manager.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/press_look.h"
#include "game/mission/character_movement.h"
#include "game/mission/level_manager.h"
#include "platform/anim/animator.h"
#include "platform/anim/crash_burst.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/rigid_body.h"
#include "platform/script_api.h"
#include "platform/ui/image.h"

namespace sky {

namespace {
using screens::show;
}  // namespace

// A missing bar reads as 0, which is below full, so without one the parking in onFrame never
// finishes.
float checkparking::barFill() const {
  SceneObject* bar = parkingbar.get();
  Image* img = bar != nullptr ? bar->getComponent<Image>() : nullptr;
  return img != nullptr ? img->fillAmount() : 0.0f;
}

void checkparking::setBarFill(float v) {
  SceneObject* bar = parkingbar.get();
  if (Image* img = bar != nullptr ? bar->getComponent<Image>() : nullptr) img->setFillAmount(v);
}

// The two static values outlive the component; without this reset a level would begin with the
// count of the one before.
void checkparking::onFirstFrame() {
  passengerloaded = false;
  passengerloadcount = 0;
  parksucces = false;
}

void checkparking::onTriggerStep(const Collision& c) {
  if (c.object == nullptr) return;
  const std::string& tag = c.object->tag();
  bool* flags[] = {&park1, &park2, &park3, &park4};
  static constexpr std::string_view kTags[] = {"park1", "park2", "park3", "park4"};
  for (size_t i = 0; i < 4; ++i) {
    if (tag == kTags[i]) {
      *flags[i] = true;
      // The corner trigger sits two levels below its stop: corner, parking area, stop. The stop is
      // what startWalker searches for passengers.
      SceneObject* parent = c.object->parent();
      parkingobj = refTo(parent != nullptr ? parent->parent() : nullptr);
    }
  }
}

void checkparking::onTriggerBegin(const Collision& c) { trafficContact(c, true); }

void checkparking::onTriggerEnd(const Collision& c) {
  if (c.object != nullptr) {
    const std::string& tag = c.object->tag();
    bool* flag = tag == "park1"   ? &park1
                 : tag == "park2" ? &park2
                 : tag == "park3" ? &park3
                 : tag == "park4" ? &park4
                                  : nullptr;
    // Leaving a single corner cancels the attempt: the bar empties, and clearing done lets a new
    // fill start once all four corners are covered again.
    if (flag != nullptr) {
      done = false;
      *flag = false;
      parkingcomplete = false;
      setBarFill(0.0f);
    }
  }
  trafficContact(c, false);
}

// Begin stores the agent's speed before halting the mover, and end hands the stored value back.
// With an agent speed of 4, the mover goes to 0 and later to 4.
void checkparking::trafficContact(const Collision& c, bool begin) {
  SceneObject* car = c.object;
  if (car == nullptr || car->tag() != "trafic") return;
  PathMover* mover = car->getComponent<PathMover>();
  if (begin) {
    if (NavAgent* agent = car->getComponent<NavAgent>()) traficspeed = agent->speed();
    if (mover != nullptr) mover->ChangeSpeed(0.0f);
  } else if (mover != nullptr) {
    mover->ChangeSpeed(traficspeed);
  }
}

void checkparking::onContactBegin(const Collision& c) {
  SceneObject* other = c.object;
  if (other == nullptr) return;
  if (other->tag() == "parking") {
    // Losing the tag makes this object count once only; later contacts with it match neither
    // branch.
    other->setTag("Untagged");
    parkingobj = refTo(other->parent());
    parkingcomplete = true;
  } else if (other->tag() == "building") {
    other->setTag("Untagged");
    show(heliSound, false);
    crashFeedback(c);
    if (SoundManager* s = sound.get()) s->CrashSound();
    if (GameCompleteScript* g = gamecond.get()) g->Crashed();
  }
}

void checkparking::crashFeedback(const Collision& c) {
  Scene& scene = game().scene();
  // A zero or non-finite point counts as no contact point, and the burst then appears at the bus.
  // The finite tests are needed because NaN also differs from zero.
  const bool hasPoint = c.point != Vec3{0.0f} && std::isfinite(c.point.x) && std::isfinite(c.point.y) &&
                        std::isfinite(c.point.z);
  CrashBurst::spawn(scene, hasPoint ? c.point : object().position(), c.normal);
  // The drawn cameras shake; the rig that follows the bus keeps its course.
  for (ChaseView* view : scene.findComponents<ChaseView>()) view->Shake();
}

void checkparking::onFrame() {
  // done keeps a bus that stays on the four corners from starting the fill again every frame.
  if (park1 && park2 && park3 && park4 && !done) {
    parkingcomplete = true;
    done = true;
  }
  if (parkingcomplete) {
    const float fill = barFill();
    // From empty, steps of 0.05 take about 20 frames. The full case tests for exactly 1, so it
    // relies on the image limiting its fill: a stored 1.03 would match neither branch.
    if (fill < 1.0f) {
      setBarFill(fill + 0.05f);
    } else if (fill == 1.0f) {
      park1 = park2 = park3 = park4 = false;
      parkingcomplete = false;
      setBarFill(0.0f);
      SceneObject& bus = object();
      if (passengerloaded) {
        if (SceneObject* group = bus.findChild("Passenger")) {
          for (const auto& walker : group->children()) {
            walker->setActive(true);
            if (auto* anim = walker->getComponent<Animator>()) anim->setBool("iswalk", true);
          }
        }
        show(controls, false);
        if (auto* body = bus.getComponent<RigidBody>()) body->setIsKinematic(true);
        if (CameraController* cam = campos.get()) cam->RotateCam(&bus);
        startRoutine(gamecolpete());
        if (SoundManager* s = sound.get()) s->ChildHurrah();
      } else {
        if (CameraController* cam = campos.get()) cam->SetDefaultCam(&bus);
        parksucces = true;
        done1 = true;
      }
    }
  }
  // Waiting for parksucces to drop keeps the drop-off closed while boarding still runs. With a
  // target of 3, the third passenger opens it only after that.
  if (passengerloadcount >= LevelManager::passenger && !parksucces) {
    passengerloaded = true;
    show(SchoolLastParking, true);
  }
  if (parksucces) {
    // No boarding routine on a frame without game time: at TimeScale 0 none of them could
    // resume, and one would pile up every frame for as long as the pause lasts.
    if (time().deltaTime() > 0.0f) startRoutine(characterDelay());
    if (SceneObject* stop = parkingobj.get()) {
      if (SceneObject* c0 = stop->child(0)) c0->setActive(false);
      if (SceneObject* c1 = stop->child(1)) c1->setActive(false);
    }
    show(controls, false);
    // Clearing done here readies the corner test for the next stop.
    done = false;
  } else if (done1) {
    // done1 makes this a single step: the controls return on the first frame after parksucces
    // drops, not on every frame.
    done1 = false;
    show(controls, true);
  }
}

void checkparking::startWalker() {
  SceneObject* stop = parkingobj.get();
  SceneObject* group = stop != nullptr ? stop->findChild("passenger") : nullptr;
  passenger = refTo(group);
  // A stop without walkers, or with fewer than three, leaves this step undone.
  SceneObject* walker = group != nullptr && count >= 0 ? group->child(static_cast<size_t>(count))
                                                       : nullptr;
  if (walker == nullptr) return;
  if (auto* move = walker->getComponent<characterMovement>()) move->setEnabled(true);
  if (auto* anim = walker->getComponent<Animator>()) anim->setBool("iswalk", true);
}

// onFrame starts one of these on each running frame of boarding, so many overlap and share count.
// It moves through 0, 1, 2 and back to 0 across all of them, and does not belong to a single
// routine.
DelayedRoutine checkparking::characterDelay() {
  startWalker();
  co_await wait(1.0f);
  if (count < 2) {
    startRoutine(characterDelay());
    count += 1;
  } else {
    startRoutine(parkaccessfalse());
    count = 0;
  }
}

DelayedRoutine checkparking::parkaccessfalse() {
  co_await wait(3.5f);
  parksucces = false;
}

// The delay leaves the walkers time to set off before the level is declared complete.
DelayedRoutine checkparking::gamecolpete() {
  co_await wait(1.5f);
  if (GameCompleteScript* g = gamecond.get()) g->LevelComplete();
}

}  // namespace sky
