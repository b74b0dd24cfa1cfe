// The main menu: title, play, more apps, rate, the privacy policy and exit, the exit dialog
// and the loading overlay shown as play leaves.
#include "screens.h"

namespace screens {

namespace {
const char* kScript = "MainMenu";
const char* kType = "MainMenuScipt";

Binds pressing(const char* method) {
  Binds b;
  b.press.push_back(callSelf(kScript, kType, method));
  b.release.push_back(callSelf(kScript, kType, "buttonUnPress"));
  return b;
}
Binds clicking(const char* method) {
  Binds b;
  b.click.push_back(callSelf(kScript, kType, method));
  b.release.push_back(callSelf(kScript, kType, "buttonUnPress"));
  return b;
}
}  // namespace

J menuScene() {
  J objects = J::array();
  objects.push_back(soundManager());

  J script = object(kScript);
  add(script, component(kType, {{"sound", "SoundManager"},
                                {"ExitDialoge", "DialogCanvas/ExitDialog"},
                                {"loading", "LoadingCanvas/Loading"}}));
  objects.push_back(std::move(script));

  J menu = canvas("MenuCanvas", 0);
  child(menu, panel("Background", kFill, "#5aa9e6"));
  J ground = object("Ground");  // edge to edge at every width
  add(ground, stripRect(0.0, 90, 180));
  add(ground, image("#3d7a3a"));
  child(menu, std::move(ground));
  child(menu, text("Title", Rect{0.5, 1.0, 0, underBanner(140) - 20, 900, 140}, "SkyBus", 110));
  child(menu, text("Tagline", Rect{0.5, 1.0, 0, underBanner(140) - 120, 900, 60},
                   "Fly the bus over the city and bring everyone home", 30, "#0d2247"));
  child(menu, button("PlayButton", Rect{0.5, 0.5, 0, -20, 320, 110}, "#2e8b57", "PLAY", 48,
                     pressing("PlayClicked")));
  // The row under play: four of a width, the privacy policy among them.
  const double w = 220, step = 240, y = -170;
  child(menu, button("MoreAppsButton", Rect{0.5, 0.5, -1.5 * step, y, w, 80}, "#1c3f78",
                     "More games", 26, clicking("MoreApps")));
  child(menu, button("RateButton", Rect{0.5, 0.5, -0.5 * step, y, w, 80}, "#c98a00", "Rate us", 26,
                     clicking("feedBack")));
  child(menu, button("PrivacyButton", Rect{0.5, 0.5, 0.5 * step, y, w, 80}, "#4a5a70",
                     "Privacy policy", 26, clicking("PrivacyPolicy")));
  child(menu, button("ExitButton", Rect{0.5, 0.5, 1.5 * step, y, w, 80}, "#8b3a3a", "Exit", 26,
                     clicking("ExitBtn")));
  objects.push_back(std::move(menu));

  J dialogs = canvas("DialogCanvas", 10);
  J exitDialog = dialog("ExitDialog", 640, 360, "Do you really want to quit?");
  child(dialogPanel(exitDialog), button("YesButton", Rect{0.5, 0.5, -130, -100, 200, 80},
                                        "#8b3a3a", "Yes", 30, pressing("ExitBtnYes")));
  child(dialogPanel(exitDialog), button("NoButton", Rect{0.5, 0.5, 130, -100, 200, 80},
                                        "#2e8b57", "No", 30, pressing("ExitBtnNo")));
  child(dialogs, std::move(exitDialog));
  objects.push_back(std::move(dialogs));

  J loading = canvas("LoadingCanvas", 20);
  child(loading, loadingOverlay("Loading"));
  objects.push_back(std::move(loading));
  return scene(std::move(objects));
}

}  // namespace screens
