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

// A shape that lets presses through, in the given image shape (0 rect, 1 disc), optionally
// rounded.
J part(const std::string& name, const Rect& r, const std::string& color, int kind = 0, double radius = 0) {
  J o = object(name);
  add(o, uiRect(r));
  J img = image(color, false);
  if (kind != 0) img["fields"]["shape"] = kind;
  if (radius > 0) img["fields"]["radius"] = radius;
  add(o, std::move(img));
  return o;
}

// The logo's bus, drawn from shapes in `r` (130 x 100 reference pixels): a rounded yellow
// body with a window band and a door, wheels, and a rotor on a mast over the roof.
J busLogo(const Rect& r) {
  J o = object("LogoBus");
  add(o, uiRect(r));
  child(o, part("Mast", Rect{0.5, 0.5, 0, 34, 8, 20}, "#5f6b78"));
  child(o, part("Rotor", Rect{0.5, 0.5, 0, 44, 124, 8}, "#5f6b78", 0, 4));
  child(o, part("Body", Rect{0.5, 0.5, 0, 0, 130, 56}, "#ffc41f", 0, 16));
  child(o, part("Stripe", Rect{0.5, 0.5, 0, -14, 130, 8}, "#e84a3c"));
  for (int i = 0; i < 3; ++i) {
    child(o, part("Window" + std::to_string(i), Rect{0.5, 0.5, -40.0 + 30.0 * i, 8, 24, 18}, "#6d8fb0", 0, 4));
  }
  child(o, part("Door", Rect{0.5, 0.5, 46, 0, 18, 36}, "#6d8fb0", 0, 4));
  child(o, part("WheelBack", Rect{0.5, 0.5, -36, -30, 26, 26}, "#2b2f3a", 1));
  child(o, part("WheelFront", Rect{0.5, 0.5, 36, -30, 26, 26}, "#2b2f3a", 1));
  return o;
}

// The camera drifting over the city behind the menu: a rig that a path mover flies slowly
// round a loop above the blocks, turning gently at its corners, the camera on it looking down
// over the roofs. It is kinematic and touches nothing.
J drift() {
  J rig = object("MenuDrift");
  rig["position"] = J::array({-90, 55, -90});
  add(rig, component("RigidBody", {{"isKinematic", true}, {"useGravity", false}}));
  add(rig, component("NavAgent", {{"speed", 6.0}, {"angularSpeed", 12.0}}));
  add(rig, component("PathMover", {{"waypoints", J::array({J::array({90, 55, -90}), J::array({90, 55, 90}),
                                                           J::array({-90, 55, 90}), J::array({-90, 55, -90})})},
                                   {"reachDistance", 20.0}}));
  J cam = object("Camera");
  cam["rotation"] = J::array({22, 0, 0});  // pitched down over the roofs ahead
  add(cam, component("Camera", {{"fov", 55}, {"far", 700}}));
  child(rig, std::move(cam));
  return rig;
}

// A 0..100 volume slider with its name on the left, one row of the settings panel.
void volumeRow(J& rows, const std::string& name, const std::string& caption, double y,
               const char* method) {
  child(rows, text(name + "Label", Rect{0.5, 0.5, -250, y, 200, 56}, caption, 30, "#2b2f3a"));
  J slider = object(name + "Slider");
  add(slider, uiRect(Rect{0.5, 0.5, 90, y, 420, 56}));
  add(slider, roundImage("#d8dde6", 28));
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
  child(p, button("MuteButton", Rect{0.5, 0.5, left, -65, w, h}, "#2f7de1", "Sound: on", 26,
                  settingsClicking("MuteClicked")));
  child(p, button("QualityButton", Rect{0.5, 0.5, right, -65, w, h}, "#2f7de1", "Graphics: high",
                  26, settingsClicking("QualityClicked")));
  child(p, button("AssistButton", Rect{0.5, 0.5, left, -145, w, h}, "#2f7de1",
                  "Height hold: off", 26, settingsClicking("AssistClicked")));
  child(p, button("ResetButton", Rect{0.5, 0.5, right, -145, w, h}, "#e88e6d", "Reset progress",
                  26, settingsClicking("ResetClicked")));
  child(p, button("BackButton", Rect{0.5, 0.5, 0, -232, 260, h}, "#3fb15e", "Back", 28,
                  settingsPressing("SettingsBack")));
  return d;
}

J resetDialog() {
  J d = dialog("ResetDialog", 700, 380, "Reset all progress?");
  child(dialogPanel(d), text("Detail", Rect{0.5, 0.5, 0, 10, 640, 50},
                             "Levels, cash, buses and best times start over.", 24, "#2b2f3a"));
  child(dialogPanel(d), button("YesButton", Rect{0.5, 0.5, -140, -110, 220, 80}, "#e88e6d",
                               "Reset", 30, settingsPressing("ResetYes")));
  child(dialogPanel(d), button("NoButton", Rect{0.5, 0.5, 140, -110, 220, 80}, "#3fb15e",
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

  objects.push_back(J{{"template", kCityView}, {"name", "CityView"}});
  objects.push_back(drift());

  J menu = canvas("MenuCanvas", 0);
  // The logo: the title over its own soft shadow, the bus beside it.
  const Rect title{0.5, 1.0, 40, underBanner(140) - 20, 900, 140};
  child(menu, text("TitleShadow", Rect{title.ax, title.ay, title.x + 5, title.y - 6, title.w, title.h}, "SkyBus",
                   110, "#1b203066"));
  child(menu, text("Title", title, "SkyBus", 110));
  child(menu, busLogo(Rect{0.5, 1.0, -250, underBanner(140) - 20, 130, 100}));
  // The tagline on a dark pill, readable over any part of the city.
  J tagline = object("Tagline");
  add(tagline, uiRect(Rect{0.5, 1.0, 0, underBanner(140) - 120, 760, 56}));
  J pill = image("#1b2030b3", false);
  pill["fields"]["radius"] = 28;
  add(tagline, std::move(pill));
  add(tagline, label("Fly the bus over the city and bring everyone home", 30, "#ffffff"));
  child(menu, std::move(tagline));
  child(menu, button("PlayButton", Rect{0.5, 0.5, 0, -20, 320, 110}, "#3fb15e", "PLAY", 48,
                     pressing("PlayClicked")));
  // The row under play: four of a width, the privacy policy among them.
  const double w = 220, step = 240, y = -170;
  child(menu, button("MoreAppsButton", Rect{0.5, 0.5, -1.5 * step, y, w, 80}, "#2f7de1",
                     "More games", 26, clicking("MoreApps")));
  child(menu, button("RateButton", Rect{0.5, 0.5, -0.5 * step, y, w, 80}, "#c98a00", "Rate us", 26,
                     clicking("feedBack")));
  child(menu, button("PrivacyButton", Rect{0.5, 0.5, 0.5 * step, y, w, 80}, "#4a5a70",
                     "Privacy policy", 26, clicking("PrivacyPolicy")));
  child(menu, button("ExitButton", Rect{0.5, 0.5, 1.5 * step, y, w, 80}, "#e88e6d", "Exit", 26,
                     clicking("ExitBtn")));
  // The settings gear in the top-right corner, below the banner strip.
  J gear = button("SettingsButton", Rect{1.0, 1.0, -80, underBanner(100), 100, 100}, "#2f7de1",
                  "", 0, settingsPressing("SettingsClicked"));
  child(gear, gearIcon("Gear", Rect{0.5, 0.5, 0, 0, 70, 70}, "#f4f4f4", "#2f7de1"));
  child(menu, std::move(gear));
  objects.push_back(std::move(menu));

  J dialogs = canvas("DialogCanvas", 10);
  J exitDialog = dialog("ExitDialog", 640, 360, "Do you really want to quit?");
  child(dialogPanel(exitDialog), button("YesButton", Rect{0.5, 0.5, -130, -100, 200, 80},
                                        "#e88e6d", "Yes", 30, pressing("ExitBtnYes")));
  child(dialogPanel(exitDialog), button("NoButton", Rect{0.5, 0.5, 130, -100, 200, 80},
                                        "#3fb15e", "No", 30, pressing("ExitBtnNo")));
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
