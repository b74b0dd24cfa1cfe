/*
 * Connects the names used in scene data to the C++ types, fields and methods of the flight
 * scripts. Registration gives each type its name, and that type's reflect body lists what can be
 * set or bound on it. Every type registered here has its reflect body below, so the two lists have
 * to change together. The codec headers come before those bodies because a codec specialization
 * must be visible where a field's type first needs it. The strings are the data's side of the
 * link: renaming a C++ member is harmless while its string stays, but changing a string breaks the
 * scenes that use it.
 */
#include "game/flight/register_types.h"

#include "game/flight/altitude_readout.h"
#include "game/flight/camera_controller.h"
#include "game/flight/chase_view.h"
#include "game/flight/control_panel.h"
#include "game/flight/follow_target_camera.h"
#include "game/flight/game_control.h"
#include "game/flight/heli_rotor_controller.h"
#include "game/flight/helicopter_controller.h"
#include "game/flight/hud_guide.h"
#include "game/flight/key_field_codec.h"
#include "game/flight/landing_aid.h"
#include "game/flight/rotate_tyres.h"
#include "game/flight/rotor_blur.h"
#include "game/flight/smooth_follow1.h"
#include "game/flight/sound_manager.h"
#include "game/flight/speedo_meter_working.h"
#include "game/flow/game_complete_script.h"
#include "platform/data/field_codecs.h"
#include "platform/look/camera.h"
#include "platform/physics/rigid_body.h"
#include "platform/sound/sound_source.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"

// What scene data may name in this folder, and how each type's fields and bindable methods
// are read from it: the one source here that compiles JSON, so the scripts compile none.
namespace sky {

// The string, not the class name, is what scene data refers to, so the two may differ after a
// rename. A new component needs a line here as well as a reflect body; the body alone gives the
// registry no name to find it by.
void registerFlightTypes(TypeRegistry& registry) {
  registry.add<HelicopterController>("HelicopterController");
  registry.add<GameControl>("GameControl");
  registry.add<HeliRotorController>("HeliRotorController");
  registry.add<ControlPanel>("ControlPanel");
  registry.add<CameraController>("CameraController");
  registry.add<FollowTargetCamera>("FollowTargetCamera");
  registry.add<ChaseView>("ChaseView");
  registry.add<SmoothFollow1>("SmoothFollow1");
  registry.add<SpeedoMeterWorking>("SpeedoMeterWorking");
  registry.add<rotateTyres>("rotateTyres");
  registry.add<RotorBlur>("RotorBlur");
  registry.add<SoundManager>("SoundManager");
  registry.add<HudGuide>("HudGuide");
  registry.add<AltitudeReadout>("AltitudeReadout");
  registry.add<LandingAid>("LandingAid");
}

// Both entries are plain fields, so a loaded value goes straight into the member with no setter to
// check or limit it.
void AltitudeReadout::reflect(TypeBuilder<AltitudeReadout>& t) {
  t.field("altitudeText", &AltitudeReadout::altitudeText).field("groundHeight", &AltitudeReadout::groundHeight);
}

// The method names differ in style and case, as CamBtnClick and cambtnpressed show. They are
// separate strings and have to stay exactly as bound in the data, so tidying them up here would
// cut those bindings.
void CameraController::reflect(TypeBuilder<CameraController>& t) {
  t.field("smooth", &CameraController::smooth)
      .method("SetDefaultCam", &CameraController::SetDefaultCam)
      .method("RotateCam", &CameraController::RotateCam)
      .method("CamBtnClick", &CameraController::CamBtnClick)
      .method("cambtnpressed", &CameraController::cambtnpressed)
      .method("cambtnUnpressed", &CameraController::cambtnUnpressed);
}

// The one field is all that scene data can set, and with no method listed, no event can be bound
// to this type.
void RotorBlur::reflect(TypeBuilder<RotorBlur>& t) { t.field("blurAbove", &RotorBlur::blurAbove); }

// Shake is listed as a method so that an event in scene data can start it, while its time and
// strength are fields set apart from the call. The spelling in PitchFolowForce is part of the
// data's key and has to stay.
void ChaseView::reflect(TypeBuilder<ChaseView>& t) {
  t.field("rig", &ChaseView::rig)
      .field("PitchFolowForce", &ChaseView::PitchFolowForce)
      .field("WallGap", &ChaseView::WallGap)
      .field("ReleaseSpeed", &ChaseView::ReleaseSpeed)
      .field("ShakeTime", &ChaseView::ShakeTime)
      .field("ShakeStrength", &ChaseView::ShakeStrength)
      .method("Shake", &ChaseView::Shake);
}

// The eight control entries from SpeedUp to TurnRight have the same order as the values of
// PressedKeyCode, but here they are matched by name, so moving a line does not change which key
// does what. LiftUp is a method on this type, whereas HelicopterController lists a bool field of
// the same name; names belong to their type, so the two do not clash.
void ControlPanel::reflect(TypeBuilder<ControlPanel>& t) {
  t.field("MusicSound", &ControlPanel::MusicSound)
      .field("SpeedUp", &ControlPanel::SpeedUp)
      .field("SpeedDown", &ControlPanel::SpeedDown)
      .field("Forward", &ControlPanel::Forward)
      .field("Back", &ControlPanel::Back)
      .field("Left", &ControlPanel::Left)
      .field("Right", &ControlPanel::Right)
      .field("TurnLeft", &ControlPanel::TurnLeft)
      .field("TurnRight", &ControlPanel::TurnRight)
      .field("MusicOffOn", &ControlPanel::MusicOffOn)
      .method("LiftUp", &ControlPanel::LiftUp);
}

// Only fields are listed, so this type is tuned from data but not called by it. Both force names
// are spelled with a single l in Folow, and a corrected string would no longer match data written
// with the old one.
void FollowTargetCamera::reflect(TypeBuilder<FollowTargetCamera>& t) {
  t.field("Target", &FollowTargetCamera::Target)
      .field("PositionFolowForce", &FollowTargetCamera::PositionFolowForce)
      .field("RotationFolowForce", &FollowTargetCamera::RotationFolowForce);
}

// The fields come first, then the methods that events can call. Presses and releases are separate
// entries, such as RaceButtonPressed and RaceButtonReleased, so a control that needs both has to
// bind both; removing one of a pair leaves the other half working alone. Several names differ from
// their neighbours only in style, such as objectiveok and PauseButtonClicked, and have to be
// copied exactly.
void GameControl::reflect(TypeBuilder<GameControl>& t) {
  t.field("gearDrive", &GameControl::gearDrive)
      .field("gearReverse", &GameControl::gearReverse)
      .field("controldialoge", &GameControl::controldialoge)
      .field("steercontrols", &GameControl::steercontrols)
      .field("sound", &GameControl::sound)
      .field("backlights", &GameControl::backlights)
      .field("carsignals", &GameControl::carsignals)
      .field("pauseDialoge", &GameControl::pauseDialoge)
      .field("ObjectiveDialoge", &GameControl::ObjectiveDialoge)
      .field("CrashedDialoge", &GameControl::CrashedDialoge)
      .field("leftSignalActiveBtn", &GameControl::leftSignalActiveBtn)
      .field("rightSignalActiveBtn", &GameControl::rightSignalActiveBtn)
      .field("parkingSignalActiveBtn", &GameControl::parkingSignalActiveBtn)
      .field("heliControls", &GameControl::heliControls)
      .field("gamecond", &GameControl::gamecond)
      .field("HeliSound", &GameControl::HeliSound)
      .method("PauseButtonClicked", &GameControl::PauseButtonClicked)
      .method("ResumeButtonClicked", &GameControl::ResumeButtonClicked)
      .method("RestartButtonClicked", &GameControl::RestartButtonClicked)
      .method("NextLevelButtonClicked", &GameControl::NextLevelButtonClicked)
      .method("MainMenuClicked", &GameControl::MainMenuClicked)
      .method("objectiveok", &GameControl::objectiveok)
      .method("TiltControl", &GameControl::TiltControl)
      .method("ButtonControl", &GameControl::ButtonControl)
      .method("LiftUp", &GameControl::LiftUp)
      .method("LiftUnPressed", &GameControl::LiftUnPressed)
      .method("GearPress", &GameControl::GearPress)
      .method("ButtonReleased", &GameControl::ButtonReleased)
      .method("RaceButtonPressed", &GameControl::RaceButtonPressed)
      .method("RaceButtonReleased", &GameControl::RaceButtonReleased)
      .method("BreakButtonPressed", &GameControl::BreakButtonPressed)
      .method("BreakButtonReleased", &GameControl::BreakButtonReleased)
      .method("NosButtonPressed", &GameControl::NosButtonPressed)
      .method("NosButtonReleased", &GameControl::NosButtonReleased)
      .method("LeftButtonPressed", &GameControl::LeftButtonPressed)
      .method("LeftButtonReleased", &GameControl::LeftButtonReleased)
      .method("RightButtonPressed", &GameControl::RightButtonPressed)
      .method("RightButtonReleased", &GameControl::RightButtonReleased)
      .method("CameraSwitchPressed", &GameControl::CameraSwitchPressed)
      .method("CameraSwitchReleased", &GameControl::CameraSwitchReleased)
      .method("HornBtnClick", &GameControl::HornBtnClick)
      .method("HornBtnOff", &GameControl::HornBtnOff)
      .method("radiobtn", &GameControl::radiobtn)
      .method("leftSignal", &GameControl::leftSignal)
      .method("rightSignal", &GameControl::rightSignal)
      .method("ParkingSignal", &GameControl::ParkingSignal)
      .method("WatchVideo", &GameControl::WatchVideo)
      .method("Cancel", &GameControl::Cancel);
}

// RotarSpeed is a property, not a field, so a loaded value passes through the setter's clamp: 5000
// becomes 3000 and -10 becomes 0. The getter and setter share one name, and the parameter types of
// property pick the right overload. OriginalRotate can be loaded too, but onFirstFrame overwrites
// it with the object's own angles; a loaded rotateDegree does last, as the angle the spin starts
// from.
void HeliRotorController::reflect(TypeBuilder<HeliRotorController>& t) {
  t.field("RotateAxis", &HeliRotorController::RotateAxis)
      .property("RotarSpeed", &HeliRotorController::RotarSpeed, &HeliRotorController::RotarSpeed)
      .field("rotateDegree", &HeliRotorController::rotateDegree)
      .field("OriginalRotate", &HeliRotorController::OriginalRotate);
}

// EngineForce goes through its setter, so writing it also updates the rotors and sound that are
// set at that moment; those not set are skipped. LiftUp and LiftDown are plain flags and take
// effect in the next input step. IsOnGround starts true, so unless data says otherwise the bus
// cannot steer before a contact ends. The height hold is not listed because onFirstFrame reads it
// from the player's saved settings and would replace a loaded value.
void HelicopterController::reflect(TypeBuilder<HelicopterController>& t) {
  t.field("HelicopterSound", &HelicopterController::HelicopterSound)
      .field("ControlPanel", &HelicopterController::ControlPanel)
      .field("HelicopterModel", &HelicopterController::HelicopterModel)
      .field("MainRotorController", &HelicopterController::MainRotorController)
      .field("SubRotorController", &HelicopterController::SubRotorController)
      .field("TurnForce", &HelicopterController::TurnForce)
      .field("ForwardForce", &HelicopterController::ForwardForce)
      .field("ForwardTiltForce", &HelicopterController::ForwardTiltForce)
      .field("TurnTiltForce", &HelicopterController::TurnTiltForce)
      .field("EffectiveHeight", &HelicopterController::EffectiveHeight)
      .field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent)
      .field("turnForcePercent", &HelicopterController::turnForcePercent)
      .field("NosParticles", &HelicopterController::NosParticles)
      .field("IsOnGround", &HelicopterController::IsOnGround)
      .field("LiftUp", &HelicopterController::LiftUp)
      .field("LiftDown", &HelicopterController::LiftDown)
      .property("EngineForce", &HelicopterController::EngineForce,
                &HelicopterController::EngineForce);
}

// The children of parkingpos are gathered once in onCreate, so stops added to it later are not
// seen. The order of gates matters, as the first active one in the list becomes the goal. With
// messageSeconds 3 and fadeSeconds 1 the message is at half strength after 3.5 s; a fadeSeconds of
// 0 makes it vanish as soon as the 3 s have passed.
void HudGuide::reflect(TypeBuilder<HudGuide>& t) {
  t.field("arrow", &HudGuide::arrow)
      .field("distanceText", &HudGuide::distanceText)
      .field("goalText", &HudGuide::goalText)
      .field("message", &HudGuide::message)
      .field("parkingpos", &HudGuide::parkingpos)
      .field("dropOff", &HudGuide::dropOff)
      .field("gates", &HudGuide::gates)
      .field("clearHeight", &HudGuide::clearHeight)
      .field("messageSeconds", &HudGuide::messageSeconds)
      .field("fadeSeconds", &HudGuide::fadeSeconds);
}

// Without guide or view the aid stays hidden, whereas a missing frame only leaves the border out.
// The bus is not listed because it is found by its tag. A larger margin shows more ground around
// the goal by raising the camera, and clearance sets the least height above the bus. The angle of
// view comes from the camera itself, so changing it there moves the camera as well.
void LandingAid::reflect(TypeBuilder<LandingAid>& t) {
  t.field("guide", &LandingAid::guide)
      .field("view", &LandingAid::view)
      .field("frame", &LandingAid::frame)
      .field("range", &LandingAid::range)
      .field("margin", &LandingAid::margin)
      .field("clearance", &LandingAid::clearance);
}

// The type's name begins with a small letter, and its registered string does too; the data has to
// use the same case.
void rotateTyres::reflect(TypeBuilder<rotateTyres>& t) { t.field("speed", &rotateTyres::speed); }

// Distances, dampings and the camera switch values are plain fields, and CamBtn is the one entry
// that an event can call.
void SmoothFollow1::reflect(TypeBuilder<SmoothFollow1>& t) {
  t.field("target", &SmoothFollow1::target)
      .field("distance", &SmoothFollow1::distance)
      .field("height", &SmoothFollow1::height)
      .field("heightDamping", &SmoothFollow1::heightDamping)
      .field("rotationDamping", &SmoothFollow1::rotationDamping)
      .field("cameraSwitch", &SmoothFollow1::cameraSwitch)
      .field("cameraSwitchView", &SmoothFollow1::cameraSwitchView)
      .method("CamBtn", &SmoothFollow1::CamBtn);
}

// Some names here differ only in case or ending: radiosounds is a field while RadioSounds is a
// method, and HornSound and HornSoundoff are two separate calls. Mixing them up in data names a
// different member, or none, so each string needs care when it is edited.
void SoundManager::reflect(TypeBuilder<SoundManager>& t) {
  t.field("source1", &SoundManager::source1)
      .field("source2", &SoundManager::source2)
      .field("buttonclick", &SoundManager::buttonclick)
      .field("HornSoundclip", &SoundManager::HornSoundclip)
      .field("hurrahSound", &SoundManager::hurrahSound)
      .field("signalClip", &SoundManager::signalClip)
      .field("crashclip", &SoundManager::crashclip)
      .field("radiosounds", &SoundManager::radiosounds)
      .method("ButtonClickSound", &SoundManager::ButtonClickSound)
      .method("HornSound", &SoundManager::HornSound)
      .method("HornSoundoff", &SoundManager::HornSoundoff)
      .method("signalBlinkSounds", &SoundManager::signalBlinkSounds)
      .method("RadioSounds", &SoundManager::RadioSounds)
      .method("ChildHurrah", &SoundManager::ChildHurrah)
      .method("CrashSound", &SoundManager::CrashSound);
}

// The string sppedText repeats the member's spelling. If the member is ever renamed, the string
// should stay as it is, or the label set in existing scenes would no longer be found.
void SpeedoMeterWorking::reflect(TypeBuilder<SpeedoMeterWorking>& t) {
  t.field("needleSprite", &SpeedoMeterWorking::needleSprite)
      .field("sppedText", &SpeedoMeterWorking::sppedText);
}

}  // namespace sky
