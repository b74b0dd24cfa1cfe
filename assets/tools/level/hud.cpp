// The HUD canvas (flight controls, bar, cash, countdown, speedometer) and the dialogs canvas
// above it. Every button calls GameControl through bindings in the data. The `controls`
// panel holds only what hides during boarding; the scripts and the dialogs live elsewhere.
#include <string>

#include "layout.h"

namespace level {

namespace {

const std::string kGc = "GameControl";
const std::string kLogicPath = paths::kLogic;

J button(const std::string& name, const std::string& text, J rect, J onPress, J onRelease,
         J onClick, const std::string& colour = "#2d6cdfcc") {
  J b = object(name);
  add(b, std::move(rect));
  add(b, image(colour));
  J fields = J::object();
  if (!onPress.empty()) fields["onPress"] = std::move(onPress);
  if (!onRelease.empty()) fields["onRelease"] = std::move(onRelease);
  if (!onClick.empty()) fields["onClick"] = std::move(onClick);
  add(b, component("Button", std::move(fields)));
  J l = object("Label");
  add(l, uiStretch());
  add(l, label(text, 22));
  child(b, std::move(l));
  return b;
}

// A button with the press look: its click handler shrinks it. The UI runs the release before
// the click, so the release look comes again after the handler and the tap ends at full size.
J lookButton(const std::string& name, const std::string& text, J rect, const std::string& method) {
  return button(name, text, std::move(rect), J::array(),
                list({callSelf(kLogicPath, kGc, "ButtonReleased")}),
                list({callSelf(kLogicPath, kGc, method), callSelf(kLogicPath, kGc, "ButtonReleased")}));
}

// A rect pinned at an anchor point whose pivot (the point it turns about) is not its centre.
J pivotRect(double ax, double ay, double px, double py, double w, double h, double pvx, double pvy) {
  J r = uiRect(ax, ay, px, py, w, h);
  r["fields"]["pivot"] = vec2(pvx, pvy);
  return r;
}

J highlight() {
  J h = object("Active");
  inactive(h);
  add(h, uiStretch());
  add(h, image("#ffd54fcc", false));
  return h;
}

J joystick(const std::string& name, const std::string& hAxis, const std::string& vAxis, J rect) {
  J j = object(name);
  add(j, std::move(rect));
  add(j, image("#ffffff33"));
  add(j, component("VirtualJoystick", {{"horizontalAxis", hAxis}, {"verticalAxis", vAxis}}));
  J knob = object("Knob");
  add(knob, uiRect(0.5, 0.5, 0, 0, 70, 70));
  add(knob, image("#ffffff88", false));
  child(j, std::move(knob));
  return j;
}

J controlsPanel() {
  J c = object("controls");
  add(c, uiStretch());
  child(c, joystick("Joystick", "Horizontal", "Vertical", uiRect(0, 0, 170, 170, 260, 260)));
  child(c, joystick("YawStick", "Horizontal1", "", uiRect(1, 0, -430, 110, 220, 120)));

  // The lift lever: up is positive; letting go springs it back to rest.
  J lever = object("LiftLever");
  add(lever, uiRect(1, 0, -110, 210, 90, 340));
  add(lever, image("#222222aa"));
  add(lever, component("Slider", {{"min", -1.0},
                                  {"max", 1.0},
                                  {"value", 0.0},
                                  {"direction", 2},
                                  {"onValueChanged", list({callBool(kLogicPath, kGc, "LiftUp", true)})},
                                  {"onRelease", list({call(kLogicPath, kGc, "LiftUnPressed")})}}));
  J handle = object("Handle");
  add(handle, uiRect(0.5, 0.5, 0, 0, 80, 50));
  add(handle, image("#ff9800", false));
  child(lever, std::move(handle));
  child(c, std::move(lever));

  child(c, button("PauseBtn", "II", uiRect(1, 1, -60, -60, 80, 80), J::array(), J::array(),
                  list({callSelf(kLogicPath, kGc, "PauseButtonClicked")})));
  child(c, button("CameraBtn", "CAM", uiRect(1, 1, -160, -60, 80, 80),
                  list({callSelf(kLogicPath, kGc, "CameraSwitchPressed")}),
                  list({callSelf(kLogicPath, kGc, "CameraSwitchReleased")}),
                  list({call(paths::kCameraController, "CameraController", "CamBtnClick")})));
  child(c, button("ControlModeBtn", "MODE", uiRect(1, 1, -260, -60, 80, 80), J::array(),
                  J::array(), list({setActive(paths::kControlMode, true)})));
  child(c, button("HornBtn", "HORN", uiRect(1, 0, -240, 400, 90, 70),
                  list({callSelf(kLogicPath, kGc, "HornBtnClick")}),
                  list({callSelf(kLogicPath, kGc, "HornBtnOff")}), J::array()));
  child(c, button("RadioBtn", "RADIO", uiRect(1, 0, -240, 480, 90, 70), J::array(), J::array(),
                  list({call(kLogicPath, kGc, "radiobtn")})));
  child(c, button("BrakeBtn", "BRAKE", uiRect(1, 0, -340, 400, 90, 70),
                  list({call(kLogicPath, kGc, "BreakButtonPressed")}),
                  list({call(kLogicPath, kGc, "BreakButtonReleased")}), J::array()));
  child(c, button("NosBtn", "NOS", uiRect(1, 0, -340, 480, 90, 70),
                  list({call(kLogicPath, kGc, "NosButtonPressed")}),
                  list({call(kLogicPath, kGc, "NosButtonReleased")}), J::array()));

  const char* signals[3][3] = {{"LeftSignalBtn", "<", "leftSignal"},
                               {"HazardBtn", "/!\\", "ParkingSignal"},
                               {"RightSignalBtn", ">", "rightSignal"}};
  for (int i = 0; i < 3; ++i) {
    J s = button(signals[i][0], signals[i][1], uiRect(0.5, 0, -100 + 100 * i, 60, 80, 70),
                 J::array(), J::array(), list({callSelf(kLogicPath, kGc, signals[i][2])}));
    child(s, highlight());
    child(c, std::move(s));
  }

  J gear = button("GearBtn", "GEAR", uiRect(0, 0, 400, 70, 90, 70), J::array(), J::array(),
                  list({call(kLogicPath, kGc, "GearPress")}));
  J drive = object("Drive");
  add(drive, uiRect(0.5, 1, 0, 14, 40, 24));
  add(drive, image("#3cff6e", false));
  child(gear, std::move(drive));
  J reverse = object("Reverse");
  inactive(reverse);
  add(reverse, uiRect(0.5, 1, 0, 14, 40, 24));
  add(reverse, image("#ff5252", false));
  child(gear, std::move(reverse));
  child(c, std::move(gear));

  // The steering buttons of the button scheme; shown when the player picks it.
  J steer = object("SteerControls");
  inactive(steer);
  add(steer, uiStretch());
  child(steer, button("RaceBtn", "GO", uiRect(0.5, 0, 300, 170, 90, 90),
                      list({call(kLogicPath, kGc, "RaceButtonPressed")}),
                      list({call(kLogicPath, kGc, "RaceButtonReleased")}), J::array()));
  child(steer, button("LeftBtn", "L", uiRect(0.5, 0, -310, 170, 90, 90),
                      list({callSelf(kLogicPath, kGc, "LeftButtonPressed")}),
                      list({callSelf(kLogicPath, kGc, "LeftButtonReleased")}), J::array()));
  child(steer, button("RightBtn", "R", uiRect(0.5, 0, -200, 170, 90, 90),
                      list({callSelf(kLogicPath, kGc, "RightButtonPressed")}),
                      list({callSelf(kLogicPath, kGc, "RightButtonReleased")}), J::array()));
  child(c, std::move(steer));
  return c;
}

J panelWith(const std::string& name, const std::string& title, const std::string& message,
            bool shown) {
  J d = object(name);
  if (!shown) inactive(d);
  add(d, uiStretch());
  add(d, image("#000000a0"));  // takes the presses of everything below it
  J p = object("Panel");
  add(p, uiRect(0.5, 0.5, 0, 0, 560, 340));
  add(p, image("#1e2a3aee"));
  J t = object("Title");
  add(t, uiRect(0.5, 1, 0, -50, 520, 60));
  add(t, label(title, 34, "#ffd54f"));
  child(p, std::move(t));
  J m = object("Message");
  add(m, uiRect(0.5, 0.5, 0, 20, 520, 120));
  add(m, label(message, 22));
  child(p, std::move(m));
  child(d, std::move(p));
  return d;
}

// Puts a button on a dialog's panel, at a slot of the bottom row.
void dialogButton(J& dialog, J b) { child(dialog["children"][0], std::move(b)); }

J bottomSlot(int slot, int slots) {
  const double x = (slot - (slots - 1) / 2.0) * 200.0;
  return uiRect(0.5, 0, x, 60, 180, 64);
}

J dialogs() {
  J root = object(paths::kDialogs);
  add(root, component("Canvas", {{"sortOrder", 10}}));

  J objective = panelWith("ObjectiveDialog", "OBJECTIVE",
                          "Pick up the passengers at the green stops, then take them to school.",
                          false);
  dialogButton(objective, button("OkBtn", "OK", bottomSlot(0, 1), J::array(), J::array(),
                                 list({call(kLogicPath, kGc, "objectiveok")})));
  root["children"].push_back(std::move(objective));

  J mode = panelWith("ControlModeDialog", "CONTROLS", "Steer by tilting the phone or with buttons.",
                     false);
  dialogButton(mode, lookButton("TiltBtn", "TILT", bottomSlot(0, 2), "TiltControl"));
  dialogButton(mode, lookButton("ButtonsBtn", "BUTTONS", bottomSlot(1, 2), "ButtonControl"));
  root["children"].push_back(std::move(mode));

  J pause = panelWith("PauseDialog", "PAUSED", "", false);
  dialogButton(pause, lookButton("ResumeBtn", "RESUME", bottomSlot(0, 3), "ResumeButtonClicked"));
  dialogButton(pause, lookButton("RestartBtn", "RESTART", bottomSlot(1, 3), "RestartButtonClicked"));
  dialogButton(pause, lookButton("MainMenuBtn", "MENU", bottomSlot(2, 3), "MainMenuClicked"));
  root["children"].push_back(std::move(pause));

  J complete = panelWith("LevelCompleteDialog", "LEVEL COMPLETE", "All passengers at school!", false);
  dialogButton(complete,
               lookButton("NextLevelBtn", "NEXT", bottomSlot(0, 2), "NextLevelButtonClicked"));
  dialogButton(complete, lookButton("MainMenuBtn", "MENU", bottomSlot(1, 2), "MainMenuClicked"));
  root["children"].push_back(std::move(complete));

  J fail = panelWith("LevelFailDialog", "LEVEL FAILED", "", false);
  dialogButton(fail, lookButton("RestartBtn", "RESTART", bottomSlot(0, 2), "RestartButtonClicked"));
  dialogButton(fail, lookButton("MainMenuBtn", "MENU", bottomSlot(1, 2), "MainMenuClicked"));
  root["children"].push_back(std::move(fail));

  J crash = panelWith("CrashDialog", "CRASHED", "Watch a video to continue?", false);
  dialogButton(crash, button("WatchVideoBtn", "WATCH", bottomSlot(0, 2), J::array(), J::array(),
                             list({call(kLogicPath, kGc, "WatchVideo")})));
  dialogButton(crash, button("CancelBtn", "NO", bottomSlot(1, 2), J::array(), J::array(),
                             list({call(kLogicPath, kGc, "Cancel")})));
  root["children"].push_back(std::move(crash));

  J timeUp = panelWith("TimeUpDialog", "TIME UP", "", false);
  dialogButton(timeUp, lookButton("MainMenuBtn", "MENU", bottomSlot(0, 1), "MainMenuClicked"));
  root["children"].push_back(std::move(timeUp));
  return root;
}

}  // namespace

// The way to the goal at the top of the screen: the arrow turns in its disc, the distance and
// what the goal is beside it, and the all-aboard message under it.
J guide() {
  J g = object("Guide");
  add(g, uiRect(0.5, 1, 0, -118, 250, 100));
  add(g, image("#0d1620b0", false));
  J dial = object("Dial");
  add(dial, uiRect(0, 0.5, 50, 0, 88, 88));
  add(dial, component("Image", {{"color", "#ffffff26"}, {"raycastTarget", false}, {"shape", 1}}));
  child(g, std::move(dial));
  // The arrow points up at rest: straight ahead. It turns about the middle of the whole arrow,
  // the dial's centre.
  J arrow = object("Arrow");
  add(arrow, pivotRect(0, 0.5, 50, 0, 18, 40, 0.5, 0.86));
  add(arrow, image("#ffa3ec", false));  // a paler shaft, so the head reads as the point
  J head = object("Head");
  add(head, uiRect(0.5, 1, 0, 14, 48, 30));
  add(head, component("Image", {{"color", "#ff2bd6"}, {"raycastTarget", false}, {"shape", 2}}));
  child(arrow, std::move(head));
  child(g, std::move(arrow));
  J distance = object("Distance");
  add(distance, uiRect(0, 0.5, 168, 12, 150, 46));
  add(distance, label("", 36));
  child(g, std::move(distance));
  J goal = object("Goal");
  add(goal, uiRect(0, 0.5, 168, -26, 150, 26));
  add(goal, label("", 20, "#ff9be9"));
  child(g, std::move(goal));
  J message = object("Message");
  inactive(message);
  add(message, uiRect(0.5, 0, 0, -40, 520, 54));
  add(message, image("#0d1620c8", false));
  add(message, label("All aboard: fly to the school", 30, "#ffd54f"));
  child(g, std::move(message));
  const std::string route = paths::kTakeoffRoute + "/";
  add(g, component("HudGuide", {{"arrow", paths::kGuide + "/Arrow"},
                                {"distanceText", paths::kGuide + "/Distance"},
                                {"goalText", paths::kGuide + "/Goal"},
                                {"message", paths::kGuide + "/Message"},
                                {"parkingpos", paths::kStops},
                                {"dropOff", paths::kDropOff},
                                {"gates", J::array({route + "Gate1", route + "Gate2", route + "Gate3"})}}));
  return g;
}

J speedometerWiring() {
  return J{{"needleSprite", paths::kHud + "/Speedometer/NeedleRest/Needle"},
           {"sppedText", paths::kHud + "/Speedometer/Speed"}};
}

J hudObjects() {
  J out = J::array();
  J hud = object(paths::kHud);
  add(hud, component("Canvas", {{"sortOrder", 0}}));
  child(hud, controlsPanel());
  child(hud, guide());

  J bar = object("ParkingBar");
  add(bar, uiRect(0.5, 1, 0, -60, 400, 28));
  add(bar, image("#00000080", false));
  J fill = object("Fill");
  add(fill, uiStretch());
  add(fill, component("Image", {{"color", "#3cff6e"}, {"raycastTarget", false}, {"fillAmount", 0.0}}));
  child(bar, std::move(fill));
  child(hud, std::move(bar));

  J cash = object("Cash");
  add(cash, uiRect(1, 1, -430, -60, 200, 50));
  add(cash, label("0", 30, "#ffd54f"));
  J dollar = object("Dollar");
  add(dollar, uiRect(0, 0.5, -30, 0, 40, 40));
  add(dollar, image("#3cff6e", false));
  add(dollar, component("Animation", {{"clip", "cashpop"}, {"length", 1.0}}));
  child(cash, std::move(dollar));
  child(hud, std::move(cash));

  J timer = object("Timer");
  add(timer, uiRect(0, 1, 140, -50, 220, 50));
  add(timer, label("09 : 59", 30));
  child(hud, std::move(timer));

  // The dial only: the bus's own SpeedoMeterWorking turns the needle and writes the number.
  J speedo = object("Speedometer");
  add(speedo, uiRect(0, 1, 120, -160, 160, 160));
  add(speedo, image("#00000066", false));
  // The needle turns about its foot; its holder sets the rest angle (0 km/h at eight o'clock).
  J rest = object("NeedleRest");
  add(rest, uiRect(0.5, 0.5, 0, 0, 0, 0));
  rot(rest, {0.0, 0.0, 120.0});
  J needle = object("Needle");
  add(needle, pivotRect(0.5, 0.5, 0, 0, 8, 64, 0.5, 0.0));
  add(needle, image("#ff5252", false));
  child(rest, std::move(needle));
  child(speedo, std::move(rest));
  J speed = object("Speed");
  add(speed, uiRect(0.5, 0, 0, 24, 120, 36));
  add(speed, label("0", 24));
  child(speedo, std::move(speed));
  child(hud, std::move(speedo));

  out.push_back(std::move(hud));
  out.push_back(dialogs());
  return out;
}

}  // namespace level
