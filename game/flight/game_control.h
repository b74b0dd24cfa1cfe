/*
 * Joins references to scene objects with the handlers that buttons call. The handlers share a
 * little private state: the current bus's flight model, the gear and the signal flag.
 * setDefaultControls has to run again for each new bus, since the lever, lights and engine sound
 * act through references it sets.
 */
#pragma once
// The level HUD's script: HUD buttons, the lift lever, the back key's pause, indicators and
// hazard lights, horn and radio, the outcome dialogs' buttons and the crash dialog's continue.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

// Forward declarations are enough, as these types appear here just as Ref arguments or pointers.
class HelicopterController;
class SoundManager;
class GameCompleteScript;
class Slider;
class VehicleInput;

class GameControl : public Component {
 public:
  Ref<SceneObject> gearDrive;
  Ref<SceneObject> gearReverse;
  Ref<SceneObject> controldialoge;
  Ref<SceneObject> steercontrols;
  Ref<SoundManager> sound;
  Ref<SceneObject> backlights;
  // Holds the right lamp as child 0 and the left as child 1.
  Ref<SceneObject> carsignals;
  Ref<SceneObject> pauseDialoge;
  Ref<SceneObject> ObjectiveDialoge;
  Ref<SceneObject> CrashedDialoge;
  Ref<SceneObject> leftSignalActiveBtn;
  Ref<SceneObject> rightSignalActiveBtn;
  Ref<SceneObject> parkingSignalActiveBtn;
  Ref<Slider> heliControls;
  Ref<GameCompleteScript> gamecond;
  // The engine sound's object, repointed when the new bus's checkparking names one.
  Ref<SceneObject> HeliSound;

  void onFirstFrame() override;
  void onFrame() override;

  // Called when a bus is spawned or replaced.
  void setDefaultControls(SceneObject* obj);
  // Null until a bus with a flight model has been handed over.
  HelicopterController* flightModel() const { return vehiclecontrols1.get(); }

  // Button handlers.
  void PauseButtonClicked(SceneObject* obj);
  void ResumeButtonClicked(SceneObject* obj);
  void RestartButtonClicked(SceneObject* obj);
  void NextLevelButtonClicked(SceneObject* obj);
  void MainMenuClicked(SceneObject* obj);
  void objectiveok();
  void TiltControl(SceneObject* obj);
  void ButtonControl(SceneObject* obj);
  void LiftUp(bool temp);
  void LiftUnPressed();
  void GearPress();
  void ButtonReleased(SceneObject* obj);
  void RaceButtonPressed();
  void RaceButtonReleased();
  void BreakButtonPressed();
  void BreakButtonReleased();
  void NosButtonPressed() {}
  void NosButtonReleased() {}
  void LeftButtonPressed(SceneObject* obj);
  void LeftButtonReleased(SceneObject* obj);
  void RightButtonPressed(SceneObject* obj);
  void RightButtonReleased(SceneObject* obj);
  void CameraSwitchPressed(SceneObject* obj);
  void CameraSwitchReleased(SceneObject* obj);
  void HornBtnClick(SceneObject* obj);
  void HornBtnOff(SceneObject* obj);
  void radiobtn();
  void leftSignal(SceneObject* obj);
  void rightSignal(SceneObject* obj);
  void ParkingSignal(SceneObject* obj);
  void WatchVideo();
  void Cancel();

  DelayedRoutine Signalactivated(Ref<SceneObject> temp, Ref<SceneObject> signalbtn);
  DelayedRoutine SoundEnableDelay();

  static void reflect(TypeBuilder<GameControl>& t);

 private:
  // Also flips isactive, so a handler must call it exactly once per press.
  void ResetSignalLights();
  bool mayPause() const;
  void pauseWhileAway();
  void liftLeverRule();
  void click();
  void reload(int index);

  Ref<VehicleInput> vehiclecontrols;  // nothing in this game assigns it
  Ref<HelicopterController> vehiclecontrols1;
  // 0 is drive, 1 is reverse.
  int32_t gearNo = 0;
  // True while a signal blinks; left, right and hazard share it, so one runs at a time.
  bool isactive = false;
};

}  // namespace sky
