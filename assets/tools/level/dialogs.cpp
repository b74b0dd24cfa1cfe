// The Dialogs canvas over the HUD: objective, control mode, pause, the outcomes and the crash
// offer. Each dims the whole screen (taking the presses of what lies under it) and holds a
// panel with its title, message and a bottom row of buttons that stays inside the panel.
#include "hud_parts.h"

namespace level {

namespace {

constexpr double kPanelW = 640, kPanelH = 340;
constexpr double kSlot = 200, kButtonW = 180, kButtonH = 64;

J panelWith(const std::string& name, const std::string& title, const std::string& message) {
  J d = object(name);
  inactive(d);
  add(d, uiStretch());
  add(d, image("#00000073"));  // takes the presses of everything below it
  J p = object("Panel");
  add(p, uiRect(0.5, 0.5, 0, 0, kPanelW, kPanelH));
  add(p, roundImage("#1e2a3aee", 16));
  add(p, component("PopIn"));  // grows in from 90 % each time the dialog shows
  J t = object("Title");
  add(t, uiRect(0.5, 1, 0, -50, kPanelW - 40, 60));
  add(t, label(title, 34, "#ffd54f"));
  child(p, std::move(t));
  J m = object("Message");
  add(m, uiRect(0.5, 0.5, 0, 20, kPanelW - 40, 120));
  add(m, label(message, 22));
  child(p, std::move(m));
  child(d, std::move(p));
  return d;
}

// Puts a button on a dialog's panel.
void dialogButton(J& dialog, J b) { child(dialog["children"][0], std::move(b)); }

// Slot `slot` of a bottom row of `slots` buttons, centred on the panel.
J bottomSlot(int slot, int slots) {
  const double x = (slot - (slots - 1) / 2.0) * kSlot;
  return uiRect(0.5, 0, x, 60, kButtonW, kButtonH);
}

}  // namespace

J dialogs() {
  J root = object(paths::kDialogs);
  add(root, component("Canvas", {{"sortOrder", 10}}));

  J objective = panelWith("ObjectiveDialog", "OBJECTIVE",
                          "Follow the pink arrow to each stop and land on it.");
  dialogButton(objective, button("OkBtn", "OK", bottomSlot(0, 1), J::array(), J::array(),
                                 list({call(kLogicPath, kGc, "objectiveok")})));
  root["children"].push_back(std::move(objective));

  J mode = panelWith("ControlModeDialog", "CONTROLS", "Steer by tilting the phone or with buttons.");
  dialogButton(mode, lookButton("TiltBtn", "TILT", bottomSlot(0, 2), "TiltControl"));
  dialogButton(mode, lookButton("ButtonsBtn", "BUTTONS", bottomSlot(1, 2), "ButtonControl"));
  root["children"].push_back(std::move(mode));

  J pause = panelWith("PauseDialog", "PAUSED", "");
  dialogButton(pause, lookButton("ResumeBtn", "RESUME", bottomSlot(0, 3), "ResumeButtonClicked"));
  dialogButton(pause, lookButton("RestartBtn", "RESTART", bottomSlot(1, 3), "RestartButtonClicked"));
  dialogButton(pause, lookButton("MainMenuBtn", "MENU", bottomSlot(2, 3), "MainMenuClicked"));
  root["children"].push_back(std::move(pause));

  J complete = panelWith("LevelCompleteDialog", "LEVEL COMPLETE", "All passengers at school!");
  dialogButton(complete, lookButton("NextLevelBtn", "NEXT", bottomSlot(0, 2), "NextLevelButtonClicked"));
  dialogButton(complete, lookButton("MainMenuBtn", "MENU", bottomSlot(1, 2), "MainMenuClicked"));
  root["children"].push_back(std::move(complete));

  J fail = panelWith("LevelFailDialog", "LEVEL FAILED", "");
  dialogButton(fail, lookButton("RestartBtn", "RESTART", bottomSlot(0, 2), "RestartButtonClicked"));
  dialogButton(fail, lookButton("MainMenuBtn", "MENU", bottomSlot(1, 2), "MainMenuClicked"));
  root["children"].push_back(std::move(fail));

  J crash = panelWith("CrashDialog", "CRASHED", "Watch a video to continue?");
  dialogButton(crash, button("WatchVideoBtn", "WATCH", bottomSlot(0, 2), J::array(), J::array(),
                             list({call(kLogicPath, kGc, "WatchVideo")})));
  dialogButton(crash, button("CancelBtn", "NO", bottomSlot(1, 2), J::array(), J::array(),
                             list({call(kLogicPath, kGc, "Cancel")})));
  root["children"].push_back(std::move(crash));

  J timeUp = panelWith("TimeUpDialog", "TIME UP", "");
  dialogButton(timeUp, lookButton("MainMenuBtn", "MENU", bottomSlot(0, 1), "MainMenuClicked"));
  root["children"].push_back(std::move(timeUp));
  return root;
}

}  // namespace level
