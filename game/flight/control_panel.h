#pragma once
// The key mapper: every physics step it scans the eight control keys and raises `KeyPressed`
// with the pressed ones (also when none is), which drives the flight model's input step. It
// also holds the music switch.
#include <array>
#include <vector>

#include "game/flight/pressed_key_code.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/input/input.h"

namespace sky {

class SoundSource;

class ControlPanel : public Component {
 public:
  Ref<SoundSource> MusicSound;
  Key SpeedUp = Key::Space;
  Key SpeedDown = Key::C;
  Key Forward = Key::W;
  Key Back = Key::S;
  Key Left = Key::A;
  Key Right = Key::D;
  Key TurnLeft = Key::Q;
  Key TurnRight = Key::E;
  Key MusicOffOn = Key::M;

  Event<const std::vector<PressedKeyCode>&> KeyPressed;

  // Bound to a button. Moves SpeedUp to Right Shift; the scan keeps the keys it was built
  // with, so this changes nothing that is pressed.
  void LiftUp(bool temp);

  void onCreate() override;
  void onPhysicsStep() override;

  static void reflect(TypeBuilder<ControlPanel>& t);

 private:
  std::array<Key, 8> keyCodes{};
  std::vector<PressedKeyCode> pressed_;  // this step's keys; kept so no step allocates
};

}  // namespace sky
