#pragma once
// The settings dialog of the main menu: music and effects volume sliders, mute all, graphics
// quality, the height-hold flight assist, and a progress reset behind its own confirmation.
// Every change is stored and applied at once. The menu's back key closes the confirmation,
// then the dialog, before it asks to quit.
#include "game/flow/game_settings.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;
class Slider;
class TextLabel;

class SettingsScreen : public Component {
 public:
  Ref<SoundManager> sound;
  Ref<SceneObject> SettingsDialoge;  // hidden at start
  Ref<SceneObject> ResetDialoge;     // hidden at start
  Ref<Slider> musicSlider;           // 0..100
  Ref<Slider> effectsSlider;         // 0..100
  Ref<TextLabel> muteText;           // captions that show each switch's state
  Ref<TextLabel> qualityText;
  Ref<TextLabel> assistText;

  void onFirstFrame() override;

  void SettingsClicked(SceneObject* obj);
  void SettingsBack(SceneObject* obj);
  void MusicChanged();
  void EffectsChanged();
  void MuteClicked(SceneObject* obj);
  void QualityClicked(SceneObject* obj);
  void AssistClicked(SceneObject* obj);
  void ResetClicked(SceneObject* obj);
  void ResetYes(SceneObject* obj);
  void ResetNo(SceneObject* obj);
  void buttonUnPress(SceneObject* obj);

  // The device back key: closes the reset confirmation, else the dialog. False when neither
  // was open, so the menu goes on with its own back step.
  bool backKey();
  bool isOpen() const;

  static void reflect(TypeBuilder<SettingsScreen>& t);

 private:
  GameSettings current() const;
  void store(const GameSettings& s);
  void showState(const GameSettings& s);
};

}  // namespace sky
