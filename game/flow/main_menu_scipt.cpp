/*
 * Answers the menu's button presses and the device back key, mostly by showing dialogs, calling
 * the ads access functions and asking for the next scene. The exit dialog's own active flag is the
 * only record of whether an exit was already asked for, so ExitBtn serves both the button and the
 * back key.
 */
#include "game/flow/main_menu_scipt.h"

#include "ads/ads_access.h"
#include "game/flight/sound_manager.h"
#include "game/flow/press_look.h"
#include "game/flow/settings_screen.h"
#include "platform/script_api.h"

namespace sky {

void MainMenuScipt::onFirstFrame() { ads::ShowBanner(0.5f); }

void MainMenuScipt::onFrame() {
  if (!screens::backKeyDown(game())) return;
  // The settings screen gets the key first; true means it closed something, and the press must not
  // reach the exit step as well.
  if (SettingsScreen* s = settings.get(); s != nullptr && s->backKey()) return;
  ExitBtn(nullptr);
}

void MainMenuScipt::PlayClicked(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  screens::show(loading, true);
  screens::loadRelative(game(), +1);
  // Asked after the load request: the ads manager outlives the load, so the ad shows over
  // the next screen.
  ads::ShowInterstitial_FB();
}

void MainMenuScipt::MoreApps(SceneObject* /*obj*/) {
  screens::click(sound);
  ads::MoreApps();
}

void MainMenuScipt::feedBack(SceneObject* /*obj*/) {
  screens::click(sound);
  ads::RateUs();
}

void MainMenuScipt::PrivacyPolicy(SceneObject* /*obj*/) {
  screens::click(sound);
  ads::PrivacyPolicy();
}

void MainMenuScipt::ExitBtn(SceneObject* /*obj*/) {
  if (screens::shown(ExitDialoge)) {
    game().quit();
    return;
  }
  screens::click(sound);
  ads::ShowAppLovin();
  screens::show(ExitDialoge, true);
}

void MainMenuScipt::ExitBtnNo(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  screens::show(ExitDialoge, false);
}

void MainMenuScipt::ExitBtnYes(SceneObject* obj) {
  screens::shrink(obj);
  screens::click(sound);
  game().quit();
}

void MainMenuScipt::buttonUnPress(SceneObject* obj) { screens::unshrink(obj); }

}  // namespace sky
