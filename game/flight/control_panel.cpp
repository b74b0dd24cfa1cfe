#include "game/flight/control_panel.h"

#include "platform/core/scene_object.h"
#include "platform/script_api.h"
#include "platform/sound/sound_source.h"

namespace sky {

void ControlPanel::LiftUp(bool /*temp*/) { SpeedUp = Key::RightShift; }

void ControlPanel::onCreate() {
  keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight};
  // The music plays under the mixer's music gain (the settings' music volume).
  if (SoundSource* music = MusicSound.get()) music->setGroup(SoundGroup::Music);
}

void ControlPanel::onPhysicsStep() {
  const Input& input = game().input();
  pressed_.clear();
  for (size_t i = 0; i < keyCodes.size(); ++i) {
    if (input.getKey(keyCodes[i])) {
      pressed_.push_back(static_cast<PressedKeyCode>(i));
    }
  }
  if (!KeyPressed.empty()) KeyPressed.invoke(pressed_);

  // Nothing mutes the music again once the key has started it.
  SoundSource* music = MusicSound.get();
  if (music != nullptr) music->setGroup(SoundGroup::Music);  // also a source set after creation
  if (music != nullptr && input.getKey(MusicOffOn) &&
      music->volume() != 1.0f) {
    music->setVolume(1.0f);
    music->play();
  }
}

}  // namespace sky
