/*
 * Turns button events and per-frame input into changes to the flight model, dialogs, lights,
 * sounds and the game's clock. The lift lever has no effect until setDefaultControls has handed
 * over a bus with a flight model. Pausing sets the time scale to 0, and resuming, reloading a
 * scene or continuing after a crash sets it back to 1. A blinking signal is a chain of routines,
 * each starting the next, which runs until ResetSignalLights stops them all.
 */
#include "game/flight/game_control.h"

#include "ads/ads_access.h"
#include "game/flight/helicopter_controller.h"
#include "game/flight/sound_manager.h"
#include "game/flow/constants.h"
#include "game/flow/game_complete_script.h"
#include "game/flow/press_look.h"
#include "game/mission/checkparking.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/script_api.h"
#include "platform/ui/slider.h"
#include "platform/vehicle/vehicle_input.h"

namespace sky {

namespace {
using screens::show;
// Press look: 0.8 on all axes while pressed; release look: back to 1.
void pressLook(SceneObject* obj) { screens::shrink(obj); }
void releaseLook(SceneObject* obj) { screens::unshrink(obj); }
}  // namespace

void GameControl::click() {
  if (SoundManager* s = sound.get()) s->ButtonClickSound();
}

void GameControl::onFirstFrame() { ads::HideBanner(); }

void GameControl::liftLeverRule() {
  Slider* lever = heliControls.get();
  HelicopterController* heli = vehiclecontrols1.get();
  if (lever == nullptr || heli == nullptr) return;
  // At exactly 0 neither flag changes, so the last direction holds until LiftUnPressed clears it.
  // Each branch also clears the opposite flag, so the two are not left set together here.
  if (lever->value() > 0.0f) {
    heli->LiftUp = true;
    heli->LiftDown = false;
  }
  if (lever->value() < 0.0f) {
    heli->LiftDown = true;
    heli->LiftUp = false;
  }
}

bool GameControl::mayPause() const {
  const bool paused = pauseDialoge && pauseDialoge->active();
  // Only while the crash offer is not up: resuming from a pause opened over the crash
  // dialog would continue the level without the video.
  const bool crashOffer = CrashedDialoge && CrashedDialoge->active();
  return !Constants::LevelOver && !paused && !crashOffer;
}

void GameControl::onFrame() {
  liftLeverRule();
  const Input& input = game().input();
  // The back key is handled before lost focus. If both come in one frame, the pause dialog opened
  // by the first makes mayPause refuse the second.
  if (input.backDown() && mayPause()) PauseButtonClicked(nullptr);
  if (input.focusLost() && mayPause()) pauseWhileAway();
}

void GameControl::pauseWhileAway() {
  // The back key's pause without its click and interstitial: nobody is there to hear or see
  // them. It stays paused when the player comes back.
  game().time().setTimeScale(0.0f);
  show(pauseDialoge, true);
}

void GameControl::setDefaultControls(SceneObject* obj) {
  if (obj == nullptr) return;
  // A bus without a flight model empties this reference, which turns the lever rule off. The
  // lights below differ: when the bus lacks such a child, the earlier reference stays.
  vehiclecontrols1 = refTo(obj->getComponent<HelicopterController>());
  if (SceneObject* b = obj->findChild("backlights")) backlights = refTo(b);
  if (SceneObject* c = obj->findChild("carsignals")) carsignals = refTo(c);
  // The continue after a crash turns the engine sound back on: it must be this bus's, not the
  // one the scene was made with.
  if (const auto* rules = obj->getComponent<checkparking>()) {
    if (SceneObject* engineSound = rules->heliSound.get()) HeliSound = refTo(engineSound);
  }
}

void GameControl::PauseButtonClicked(SceneObject*) {
  click();
  game().time().setTimeScale(0.0f);
  show(pauseDialoge, true);
  ads::ShowChartBoost();
}

void GameControl::ResumeButtonClicked(SceneObject* obj) {
  pressLook(obj);
  click();
  game().time().setTimeScale(1.0f);
  show(pauseDialoge, false);
}

void GameControl::reload(int index) {
  // A pause leaves the time scale at 0, and these buttons can be used from a paused level, so the
  // clock is started again before the scene is loaded.
  game().time().setTimeScale(1.0f);
  game().loadScene(index);
}

void GameControl::RestartButtonClicked(SceneObject* obj) {
  pressLook(obj);
  click();
  reload(game().sceneIndex());
}

// Loads the current scene index again, just as a restart does; nothing here chooses which level is
// played.
void GameControl::NextLevelButtonClicked(SceneObject* obj) { RestartButtonClicked(obj); }

void GameControl::MainMenuClicked(SceneObject* obj) {
  pressLook(obj);
  click();
  reload(1);
}

void GameControl::objectiveok() {
  click();
  show(ObjectiveDialoge, false);
  Constants::starttime = true;
}

void GameControl::TiltControl(SceneObject* obj) {
  pressLook(obj);
  click();
  click();
  Constants::starttime = true;
  Constants::tiltcontrol = true;
  show(controldialoge, false);
  show(steercontrols, false);
}

void GameControl::ButtonControl(SceneObject* obj) {
  pressLook(obj);
  click();
  click();
  Constants::starttime = true;
  Constants::tiltcontrol = false;
  show(controldialoge, false);
  show(steercontrols, true);
}

// The argument is ignored and the lever itself is read, so this event and the check in onFrame
// cannot disagree.
void GameControl::LiftUp(bool) { liftLeverRule(); }

void GameControl::LiftUnPressed() {
  // The lever has to be centred as well as the flags cleared: left off centre, it would make
  // liftLeverRule set a flag again on the next frame.
  if (Slider* lever = heliControls.get()) lever->setValue(0.0f);
  if (HelicopterController* heli = vehiclecontrols1.get()) {
    heli->LiftDown = false;
    heli->LiftUp = false;
  }
}

void GameControl::GearPress() {
  click();
  // Switches between 0 and 1. From 0 it becomes 1 and the reverse object is shown; from 1 it
  // returns to 0 and the drive object is shown.
  gearNo = gearNo == 1 ? 0 : gearNo + 1;
  if (gearNo == 1) {
    log("1");
    show(gearDrive, false);
    show(gearReverse, true);
  } else {
    show(gearDrive, true);
    show(gearReverse, false);
  }
}

void GameControl::ButtonReleased(SceneObject* obj) { releaseLook(obj); }

void GameControl::RaceButtonPressed() {
  VehicleInput* v = vehiclecontrols.get();
  if (v == nullptr) return;
  if (gearDrive && gearDrive->active()) {
    v->forwardInput = 1.0f;
  } else if (gearReverse && gearReverse->active()) {
    v->forwardInput = 0.0f;
    v->reverseInput = 1.0f;
  }
}

void GameControl::RaceButtonReleased() {
  if (VehicleInput* v = vehiclecontrols.get()) {
    v->forwardInput = 0.0f;
    v->reverseInput = 0.0f;
  }
}

void GameControl::BreakButtonPressed() { show(backlights, true); }
void GameControl::BreakButtonReleased() { show(backlights, false); }

void GameControl::LeftButtonPressed(SceneObject* obj) {
  pressLook(obj);
  if (VehicleInput* v = vehiclecontrols.get()) v->steeringInput = -1.0f;
}
void GameControl::LeftButtonReleased(SceneObject* obj) {
  releaseLook(obj);
  if (VehicleInput* v = vehiclecontrols.get()) v->steeringInput = 0.0f;
}
void GameControl::RightButtonPressed(SceneObject* obj) {
  pressLook(obj);
  if (VehicleInput* v = vehiclecontrols.get()) v->steeringInput = 1.0f;
}
void GameControl::RightButtonReleased(SceneObject* obj) {
  releaseLook(obj);
  if (VehicleInput* v = vehiclecontrols.get()) v->steeringInput = 0.0f;
}

void GameControl::CameraSwitchPressed(SceneObject* obj) { pressLook(obj); }
void GameControl::CameraSwitchReleased(SceneObject* obj) { releaseLook(obj); }

void GameControl::HornBtnClick(SceneObject* obj) {
  pressLook(obj);
  if (SoundManager* s = sound.get()) s->HornSound();
}

void GameControl::HornBtnOff(SceneObject* obj) {
  releaseLook(obj);
  if (SoundManager* s = sound.get()) s->HornSoundoff();
}

void GameControl::radiobtn() {
  click();
  if (SoundManager* s = sound.get()) s->RadioSounds();
}

void GameControl::ResetSignalLights() {
  stopAllRoutines();  // this also ends a pending SoundEnableDelay
  // The flag flips on each call, and the signal handlers go on only if it came out true. With the
  // left signal blinking, pressing right just turns it off; a second press on right starts the
  // right one.
  isactive = !isactive;
  if (SceneObject* c = carsignals.get()) {
    if (SceneObject* c0 = c->child(0)) c0->setActive(false);
    if (SceneObject* c1 = c->child(1)) c1->setActive(false);
  }
  show(leftSignalActiveBtn, false);
  show(rightSignalActiveBtn, false);
  show(parkingSignalActiveBtn, false);
}

void GameControl::leftSignal(SceneObject*) {
  ResetSignalLights();
  click();
  if (!isactive) return;
  // The hazard lights blink this parent, and a reset during their dark phase leaves it inactive
  // because it touches just the children. Without this line the lamp could then blink unseen.
  show(carsignals, true);
  // Child 1 is the left lamp and child 0 the right one.
  SceneObject* lamp = carsignals ? carsignals->child(1) : nullptr;
  startRoutine(Signalactivated(refTo(lamp), leftSignalActiveBtn));
}

void GameControl::rightSignal(SceneObject*) {
  click();
  ResetSignalLights();
  if (!isactive) return;
  show(carsignals, true);
  SceneObject* lamp = carsignals ? carsignals->child(0) : nullptr;
  startRoutine(Signalactivated(refTo(lamp), rightSignalActiveBtn));
}

void GameControl::ParkingSignal(SceneObject*) {
  click();
  ResetSignalLights();
  if (!isactive) return;
  if (SceneObject* c = carsignals.get()) {
    // Both lamps are switched on under an inactive parent, and the routine then blinks the parent,
    // which keeps the two in step.
    if (SceneObject* c0 = c->child(0)) c0->setActive(true);
    if (SceneObject* c1 = c->child(1)) c1->setActive(true);
    c->setActive(false);
  }
  startRoutine(Signalactivated(carsignals, parkingSignalActiveBtn));
}

// One blink: 0.3 s lit, then 0.5 s dark, so a cycle takes about 0.8 s. The references are taken by
// value because the routine still uses them after its waits, when the caller's temporaries are
// gone.
DelayedRoutine GameControl::Signalactivated(Ref<SceneObject> temp, Ref<SceneObject> signalbtn) {
  show(temp, true);
  show(signalbtn, true);
  if (SoundManager* s = sound.get()) s->signalBlinkSounds();
  co_await wait(0.3f);
  show(temp, false);
  show(signalbtn, false);
  co_await wait(0.5f);
  // Starts a fresh routine instead of looping. stopAllRoutines breaks the chain at either wait,
  // which can leave the lamp lit, so ResetSignalLights also turns the lamps and button marks off.
  startRoutine(Signalactivated(temp, signalbtn));
}

DelayedRoutine GameControl::SoundEnableDelay() {
  co_await wait(20.0f);
  // HeliSound is read after the wait, so if the bus was replaced in those 20 seconds, the
  // reference held by then is used.
  show(HeliSound, true);
}

void GameControl::WatchVideo() {
  click();
  if (ads::CheckRewardedVideoIsAvailable()) {
    ads::ShowRewardedVideo();
    // The sound is turned on at once below and once more when this routine ends, unless a signal
    // button's reset stops it first.
    startRoutine(SoundEnableDelay());
    show(HeliSound, true);
    show(CrashedDialoge, false);
    game().time().setTimeScale(1.0f);
  } else {
    // With no video available the outcome is the same as Cancel: the offer closes and the level
    // fails. The time scale is left as it is here.
    show(CrashedDialoge, false);
    if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
  }
}

void GameControl::Cancel() {
  click();
  show(CrashedDialoge, false);
  if (GameCompleteScript* g = gamecond.get()) g->LevelFail();
}

}  // namespace sky
