// The main menu: title, play, more apps, rate, the privacy policy and exit, the settings gear,
// the exit dialog, the settings dialog with its reset confirmation, and the loading overlay
// shown as play leaves.
#include "screens.h"

namespace screens {

namespace {
const char* kScript = "MainMenu";
const char* kType = "MainMenuScipt";
const char* kSettings = "SettingsScreen";
const char* kSettingsPath = "DialogCanvas/SettingsDialog/Panel/";

// Bindings to a script on the menu object: the handler runs on press (or on click), and the
// script's buttonUnPress on release.
Binds pressing(const char* method, const char* type = kType) {
  Binds b;
  b.press.push_back(callSelf(kScript, type, method));
  b.release.push_back(callSelf(kScript, type, "buttonUnPress"));
  return b;
}
Binds clicking(const char* method, const char* type = kType) {
  Binds b;
  b.click.push_back(callSelf(kScript, type, method));
  b.release.push_back(callSelf(kScript, type, "buttonUnPress"));
  return b;
}
Binds settingsPressing(const char* method) { return pressing(method, kSettings); }
Binds settingsClicking(const char* method) { return clicking(method, kSettings); }

// A gear drawn from rects: a square hub, four teeth on its sides and four on its corners, and
// a hole in the middle. It takes no presses of its own.
J gearIcon(const std::string& name, const Rect& r, const J& color, const J& hole) {
  J o = object(name);
  add(o, uiRect(r));
  const double d = r.w, tooth = d * 0.22, hub = d * 0.64;
  child(o, shape("Hub", Rect{0.5, 0.5, 0, 0, hub, hub}, color));
  child(o, shape("TeethUpDown", Rect{0.5, 0.5, 0, 0, tooth, d}, color));
  child(o, shape("TeethSides", Rect{0.5, 0.5, 0, 0, d, tooth}, color));
  const double corner = d * 0.33;
  for (int i = 0; i < 4; ++i) {
    const double x = (i % 2 == 0 ? -1 : 1) * corner, y = (i < 2 ? -1 : 1) * corner;
    child(o, shape("Corner" + std::to_string(i), Rect{0.5, 0.5, x, y, tooth, tooth}, color));
  }
  child(o, shape("Hole", Rect{0.5, 0.5, 0, 0, d * 0.26, d * 0.26}, hole));
  return o;
}

// A 0..100 volume slider with its name on the left, one row of the settings panel.
void volumeRow(J& rows, const std::string& name, const std::string& caption, double y,
               const char* method) {
  child(rows, text(name + "Label", Rect{0.5, 0.5, -250, y, 200, 56}, caption, 30, "#202020"));
  J slider = panel(name + "Slider", Rect{0.5, 0.5, 90, y, 420, 56}, "#d8dde6");
  add(slider, component("Slider", {{"min", 0.0},
                                   {"max", 100.0},
                                   {"value", 100.0},
                                   {"onValueChanged", J::array({call(kScript, kSettings, method)})}}));
  child(rows, std::move(slider));
}

J settingsDialog() {
  J d = dialog("SettingsDialog", 780, 600, "Settings");
  J& p = dialogPanel(d);
  volumeRow(p, "Music", "Music", 95, "MusicChanged");
  volumeRow(p, "Effects", "Effects", 20, "EffectsChanged");
  const double left = -190, right = 190, w = 350, h = 64;
  child(p, button("MuteButton", Rect{0.5, 0.5, left, -65, w, h}, "#1c3f78", "Sound: on", 26,
                  settingsClicking("MuteClicked")));
  child(p, button("QualityButton", Rect{0.5, 0.5, right, -65, w, h}, "#1c3f78", "Graphics: high",
                  26, settingsClicking("QualityClicked")));
  child(p, button("AssistButton", Rect{0.5, 0.5, left, -145, w, h}, "#1c3f78",
                  "Height hold: off", 26, settingsClicking("AssistClicked")));
  child(p, button("ResetButton", Rect{0.5, 0.5, right, -145, w, h}, "#8b3a3a", "Reset progress",
                  26, settingsClicking("ResetClicked")));
  child(p, button("BackButton", Rect{0.5, 0.5, 0, -232, 260, h}, "#2e8b57", "Back", 28,
                  settingsPressing("SettingsBack")));
  return d;
}

J resetDialog() {
  J d = dialog("ResetDialog", 700, 380, "Reset all progress?");
  child(dialogPanel(d), text("Detail", Rect{0.5, 0.5, 0, 10, 640, 50},
                             "Levels, cash, buses and best times start over.", 24, "#202020"));
  child(dialogPanel(d), button("YesButton", Rect{0.5, 0.5, -140, -110, 220, 80}, "#8b3a3a",
                               "Reset", 30, settingsPressing("ResetYes")));
  child(dialogPanel(d), button("NoButton", Rect{0.5, 0.5, 140, -110, 220, 80}, "#2e8b57",
                               "Cancel", 30, settingsPressing("ResetNo")));
  return d;
}
}  // namespace

J menuScene() {
  J objects = J::array();
  objects.push_back(soundManager());

  J script = object(kScript);
  add(script, component(kType, {{"sound", "SoundManager"},
                                {"ExitDialoge", "DialogCanvas/ExitDialog"},
                                {"loading", "LoadingCanvas/Loading"},
                                {"settings", kScript}}));
  const std::string at = kSettingsPath;
  add(script, component(kSettings, {{"sound", "SoundManager"},
                                    {"SettingsDialoge", "DialogCanvas/SettingsDialog"},
                                    {"ResetDialoge", "DialogCanvas/ResetDialog"},
                                    {"musicSlider", at + "MusicSlider"},
                                    {"effectsSlider", at + "EffectsSlider"},
                                    {"muteText", at + "MuteButton"},
                                    {"qualityText", at + "QualityButton"},
                                    {"assistText", at + "AssistButton"}}));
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
  // The settings gear in the top-right corner, below the banner strip.
  J gear = button("SettingsButton", Rect{1.0, 1.0, -80, underBanner(100), 100, 100}, "#1c3f78",
                  "", 0, settingsPressing("SettingsClicked"));
  child(gear, gearIcon("Gear", Rect{0.5, 0.5, 0, 0, 70, 70}, "#f4f4f4", "#1c3f78"));
  child(menu, std::move(gear));
  objects.push_back(std::move(menu));

  J dialogs = canvas("DialogCanvas", 10);
  J exitDialog = dialog("ExitDialog", 640, 360, "Do you really want to quit?");
  child(dialogPanel(exitDialog), button("YesButton", Rect{0.5, 0.5, -130, -100, 200, 80},
                                        "#8b3a3a", "Yes", 30, pressing("ExitBtnYes")));
  child(dialogPanel(exitDialog), button("NoButton", Rect{0.5, 0.5, 130, -100, 200, 80},
                                        "#2e8b57", "No", 30, pressing("ExitBtnNo")));
  child(dialogs, std::move(exitDialog));
  child(dialogs, settingsDialog());
  child(dialogs, resetDialog());  // over the settings dialog it confirms for
  objects.push_back(std::move(dialogs));

  J loading = canvas("LoadingCanvas", 20);
  child(loading, loadingOverlay("Loading"));
  objects.push_back(std::move(loading));
  return scene(std::move(objects));
}

}  // namespace screens
