#pragma once
// The rules of a level, on every bus: parking on a stop fills the bar and boards its
// passengers; with the target reached the drop-off point opens and parking there completes
// the level; buildings crash the bus; traffic cars that touch it halt.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;
class GameCompleteScript;
class CameraController;

class checkparking : public Component {
 public:
  bool park1 = false, park2 = false, park3 = false, park4 = false;
  float traficspeed = 0.0f;
  Ref<SceneObject> parkingbar;
  Ref<SceneObject> controls;
  bool parkingcomplete = false;
  Ref<SoundManager> sound;
  Ref<SceneObject> parkingobj;
  Ref<GameCompleteScript> gamecond;
  Ref<SceneObject> passenger;
  bool done = false;
  Ref<CameraController> campos;
  bool passengerloaded = false;
  bool done1 = false;
  Ref<SceneObject> SchoolLastParking;
  Ref<SceneObject> heliSound;
  int32_t count = 0;
  static inline bool parksucces = false;
  static inline int32_t passengerloadcount = 0;

  void onFirstFrame() override;
  void onFrame() override;
  void onContactBegin(const Collision& c) override;
  void onTriggerBegin(const Collision& c) override;
  void onTriggerStep(const Collision& c) override;
  void onTriggerEnd(const Collision& c) override;

  DelayedRoutine characterDelay();
  DelayedRoutine parkaccessfalse();
  DelayedRoutine gamecolpete();

  static void reflect(TypeBuilder<checkparking>& t);

  // The parking bar's fill, 0 without a bar.
  float barFill() const;

 private:
  void setBarFill(float v);
  void startWalker();
  void trafficContact(const Collision& c, bool begin);
  void crashFeedback(const Collision& c);
};

}  // namespace sky
