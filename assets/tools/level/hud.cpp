// The HUD canvas: flight controls, the read-outs (countdown, speedometer, altitude, cash, the
// parking bar) and the guide; the dialogs canvas goes above it. Every button calls
// GameControl through bindings in the data. The `controls` panel holds only what hides during
// boarding; the scripts and the dialogs live elsewhere.
//
// Layout, in reference pixels on a canvas at least 1280 x 720: the top 50 stay free for a
// banner; the bus sits in the middle of the screen, so the bottom centre stays clear too.
// Left: countdown, speedometer and altitude at the top, the indicators over the joystick,
// the gear beside it. Right: pause, camera and mode at the top, the cash under them, horn,
// radio, brake and boost over the yaw stick, the lift lever at the edge. Centre top: the guide
// and the parking bar under it.
#include <string>

#include "hud_parts.h"

namespace level {

namespace {

// Starts hidden and covers its parent's whole face. It is no raycast target, so while shown it
// leaves the taps to the button beneath.
J highlight() {
  J h = object("Active");
  inactive(h);
  add(h, uiStretch());
  add(h, image("#ffd54fcc", false));
  return h;
}

// The pad takes the touches; the knob is centred on it and is no raycast target, so a finger put
// down on the knob still reaches the pad.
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
  child(c, joystick("YawStick", "Horizontal1", "", uiRect(1, 0, -380, 110, 220, 120)));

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

  // Top right, under the banner's strip.
  child(c, iconButton("PauseBtn", "PAUSE", pauseIcon(), uiRect(1, 1, -60, -100, 80, 80), J::array(), J::array(),
                      list({callSelf(kLogicPath, kGc, "PauseButtonClicked")})));
  child(c, iconButton("CameraBtn", "CAMERA", cameraIcon(), uiRect(1, 1, -160, -100, 80, 80),
                      list({callSelf(kLogicPath, kGc, "CameraSwitchPressed")}),
                      list({callSelf(kLogicPath, kGc, "CameraSwitchReleased")}),
                      list({call(paths::kCameraController, "CameraController", "CamBtnClick")})));
  child(c, iconButton("ControlModeBtn", "MODE", modeIcon(), uiRect(1, 1, -260, -100, 80, 80), J::array(),
                      J::array(), list({setActive(paths::kControlMode, true)})));

  // Right, over the yaw stick.
  child(c, iconButton("HornBtn", "HORN", hornIcon(), uiRect(1, 0, -250, 390, 84, 70),
                      list({callSelf(kLogicPath, kGc, "HornBtnClick")}),
                      list({callSelf(kLogicPath, kGc, "HornBtnOff")}), J::array()));
  child(c, iconButton("RadioBtn", "RADIO", radioIcon(), uiRect(1, 0, -350, 390, 84, 70), J::array(), J::array(),
                      list({call(kLogicPath, kGc, "radiobtn")})));
  child(c, iconButton("BrakeBtn", "BRAKE", brakeIcon(), uiRect(1, 0, -250, 300, 84, 70),
                      list({call(kLogicPath, kGc, "BreakButtonPressed")}),
                      list({call(kLogicPath, kGc, "BreakButtonReleased")}), J::array()));
  child(c, iconButton("NosBtn", "BOOST", boostIcon(), uiRect(1, 0, -350, 300, 84, 70),
                      list({call(kLogicPath, kGc, "NosButtonPressed")}),
                      list({call(kLogicPath, kGc, "NosButtonReleased")}), J::array()));

  // Left, over the joystick: the indicators and the hazard lights between them.
  struct Signal {
    const char* name;
    const char* caption;
    const char* method;
    J icon;
  };
  Signal signals[3] = {{"LeftSignalBtn", "LEFT", "leftSignal", indicatorIcon(true)},
                       {"HazardBtn", "HAZARD", "ParkingSignal", hazardIcon()},
                       {"RightSignalBtn", "RIGHT", "rightSignal", indicatorIcon(false)}};
  for (int i = 0; i < 3; ++i) {
    J s = iconButton(signals[i].name, signals[i].caption, std::move(signals[i].icon),
                     uiRect(0, 0, 72 + 90 * i, 355, 80, 64), J::array(), J::array(),
                     list({callSelf(kLogicPath, kGc, signals[i].method)}));
    child(s, highlight());
    child(c, std::move(s));
  }

  // Beside the joystick: the gear, its drive / reverse lamp on top.
  J gear = iconButton("GearBtn", "GEAR", gearIcon(), uiRect(0, 0, 365, 55, 90, 64), J::array(), J::array(),
                      list({call(kLogicPath, kGc, "GearPress")}));
  J drive = object("Drive");
  add(drive, uiRect(1, 1, -10, -8, 14, 10));
  add(drive, image("#3cff6e", false));
  child(gear, std::move(drive));
  J reverse = object("Reverse");
  inactive(reverse);
  add(reverse, uiRect(1, 1, -10, -8, 14, 10));
  add(reverse, image("#ff5252", false));
  child(gear, std::move(reverse));
  child(c, std::move(gear));

  // The steering buttons of the button scheme; shown when the player picks it.
  J steer = object("SteerControls");
  inactive(steer);
  add(steer, uiStretch());
  child(steer, button("RaceBtn", "GO", uiRect(1, 0, -215, 215, 80, 80),
                      list({call(kLogicPath, kGc, "RaceButtonPressed")}),
                      list({call(kLogicPath, kGc, "RaceButtonReleased")}), J::array()));
  child(steer, iconButton("LeftBtn", "LEFT", indicatorIcon(true), uiRect(0, 0, 365, 150, 90, 80),
                          list({callSelf(kLogicPath, kGc, "LeftButtonPressed")}),
                          list({callSelf(kLogicPath, kGc, "LeftButtonReleased")}), J::array()));
  child(steer, iconButton("RightBtn", "RIGHT", indicatorIcon(false), uiRect(0, 0, 465, 150, 90, 80),
                          list({callSelf(kLogicPath, kGc, "RightButtonPressed")}),
                          list({callSelf(kLogicPath, kGc, "RightButtonReleased")}), J::array()));
  child(c, std::move(steer));
  return c;
}

// A read-out's dark box with a small caption along its top.
J readoutBox(const std::string& name, const std::string& caption, J rect) {
  J box = object(name);
  add(box, std::move(rect));
  add(box, roundImage("#0d1620b0", 14, false));
  J c = object("Caption");
  add(c, uiRect(0.5, 1, 0, -12, 120, 18));
  add(c, label(caption, 14, "#b0bec5"));
  child(box, std::move(c));
  return box;
}

J speedometer() {
  // The dial only: the bus's own SpeedoMeterWorking turns the needle and writes the number.
  J speedo = readoutBox("Speedometer", "KM/H", uiRect(0, 1, 110, -200, 160, 160));
  J face = object("Face");
  add(face, uiRect(0.5, 0.5, 0, 0, 120, 120));
  add(face, component("Image", {{"color", "#ffffff1f"}, {"raycastTarget", false}, {"shape", 1}}));
  child(speedo, std::move(face));
  // The needle turns about its foot; its holder sets the rest angle (0 km/h at eight o'clock).
  J rest = object("NeedleRest");
  add(rest, uiRect(0.5, 0.5, 0, 0, 0, 0));
  rot(rest, {0.0, 0.0, 120.0});
  J needle = object("Needle");
  add(needle, pivotRect(0.5, 0.5, 0, 0, 6, 56, 0.5, 0.0));
  add(needle, image("#ff6e40", false));
  child(rest, std::move(needle));
  child(speedo, std::move(rest));
  J hub = object("Hub");
  add(hub, uiRect(0.5, 0.5, 0, 0, 14, 14));
  add(hub, component("Image", {{"color", "#ff6e40"}, {"raycastTarget", false}, {"shape", 1}}));
  child(speedo, std::move(hub));
  J speed = object("Speed");
  add(speed, uiRect(0.5, 0, 0, 26, 120, 32));
  add(speed, label("0", 26));
  child(speedo, std::move(speed));
  return speedo;
}

J altimeter() {
  J alt = readoutBox("Altitude", "ALTITUDE", uiRect(0, 1, 265, -200, 130, 90));
  J value = object("Value");
  add(value, uiRect(0.5, 0.5, 0, -8, 120, 40));
  add(value, label("0 m", 30));
  child(alt, std::move(value));
  add(alt, component("AltitudeReadout", {{"altitudeText", paths::kHud + "/Altitude/Value"}}));
  return alt;
}

// The parking bar with its caption beside it, nothing on the bar itself.
void parkingBar(J& hud) {
  J caption = object("ParkingLabel");
  add(caption, uiRect(0.5, 1, -230, -190, 140, 30));
  add(caption, label("PARKING", 20, "#b0bec5"));
  child(hud, std::move(caption));
  J bar = object("ParkingBar");
  add(bar, uiRect(0.5, 1, 0, -190, 300, 26));
  add(bar, image("#00000080", false));
  J fill = object("Fill");
  add(fill, uiStretch());
  add(fill, component("Image", {{"color", "#3cff6e"}, {"raycastTarget", false}, {"fillAmount", 0.0}}));
  child(bar, std::move(fill));
  child(hud, std::move(bar));
}

// The cash in its own box, under the top right buttons; the coin pops when a passenger pays.
J cashBox() {
  J cash = object("Cash");
  add(cash, uiRect(1, 1, -150, -190, 240, 56));
  add(cash, roundImage("#0d1620b0", 28, false));
  add(cash, label("0", 30, "#ffd54f"));
  J dollar = object("Dollar");
  add(dollar, uiRect(0, 0.5, 28, 0, 32, 32));
  add(dollar, component("Image", {{"color", "#ffd54f"}, {"raycastTarget", false}, {"shape", 1}}));
  add(dollar, component("Animation", {{"clip", "cashpop"}, {"length", 1.0}}));
  J sign = object("Sign");
  add(sign, uiStretch());
  add(sign, label("$", 22, "#6d4c00"));
  child(dollar, std::move(sign));
  child(cash, std::move(dollar));
  return cash;
}

}  // namespace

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
  parkingBar(hud);
  child(hud, cashBox());

  J timer = readoutBox("TimerBox", "TIME LEFT", uiRect(0, 1, 135, -85, 210, 56));
  child(hud, std::move(timer));
  J time = object("Timer");
  add(time, uiRect(0, 1, 135, -92, 200, 40));
  add(time, label("09 : 59", 30));
  child(hud, std::move(time));

  child(hud, speedometer());
  child(hud, altimeter());
  child(hud, landingAidFrame());

  out.push_back(std::move(hud));
  out.push_back(dialogs());
  out.push_back(landingAidCamera());
  return out;
}

}  // namespace level
