#pragma once
// The main menu: play, more apps, rate, the privacy policy, and exit behind a confirmation
// dialog that the device back key opens too (a second back press while it is open quits).
// While the settings dialog is open the back key closes it instead.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SoundManager;
class SettingsScreen;

class MainMenuScipt : public Component {
 public:
  Ref<SoundManager> sound;
  Ref<SceneObject> ExitDialoge;  // hidden at start
  Ref<SceneObject> loading;      // full-screen overlay, shown just before the next scene loads
  Ref<SettingsScreen> settings;  // the settings dialog (optional)

  void onFirstFrame() override;
  void onFrame() override;

  void PlayClicked(SceneObject* obj);
  void MoreApps(SceneObject* obj);
  void feedBack(SceneObject* obj);
  // Opens the privacy policy link, as the consent dialog's button does.
  void PrivacyPolicy(SceneObject* obj);
  void ExitBtn(SceneObject* obj);
  void ExitBtnNo(SceneObject* obj);
  void ExitBtnYes(SceneObject* obj);
  void buttonUnPress(SceneObject* obj);

  static void reflect(TypeBuilder<MainMenuScipt>& t);
};

}  // namespace sky
