// The showroom: the display-only buses on a pad before a camera, arrows to browse, the cash
// balance, the lock badge with the price and the buy button for a bus not owned yet, play,
// back, the message dialog and the loading overlay shown as back leaves.
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/flow/screen_paths.h"
#include "screens.h"

namespace screens {

namespace {
const char* kScript = "VehicleSelection";
const char* kType = "vehicleSelection";

Binds pressing(const char* method) {
  Binds b;
  b.press.push_back(callSelf(kScript, kType, method));
  b.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
  return b;
}

// Euler angles [pitch, yaw, roll] that look from `from` at `to` (forward is +z, a positive
// pitch looks down).
J lookFrom(double fx, double fy, double fz, double tx, double ty, double tz) {
  const double dx = tx - fx, dy = ty - fy, dz = tz - fz;
  const double kDeg = 180.0 / 3.14159265358979323846;
  const double yaw = std::atan2(dx, dz) * kDeg;
  const double pitch = -std::atan2(dy, std::sqrt(dx * dx + dz * dz)) * kDeg;
  return J::array({tidy(pitch), tidy(yaw), 0});
}

// The showroom camera: 17 m from the buses' middle, 40 degrees round from the nose, 16 up.
constexpr double kEye[3] = {9.7, 6.5, 13.2};
constexpr double kLookAt[3] = {0.0, 1.8, 0.08};
constexpr double kRowY = 85;  // the bottom row's centre above the bottom edge
// A spotlight over the pad: a warm pool of light on it, the lamp high above, and its beam as
// three see-through slices widening towards the floor. The buses turn in it on their own
// turntables (the display templates).
J spotlight() {
  J spot = object("Spotlight");
  J pool = object("Pool");
  pool["position"] = J::array({0, 0.02, 0});
  add(pool, component("MeshLook", {{"shape", "cylinder"},
                                   {"size", {11, 0.02, 11}},
                                   {"color", "#e8c99b"},
                                   {"emissive", true},
                                   {"emissiveColor", J::array({0.1, 0.09, 0.06, 1})}}));
  child(spot, std::move(pool));
  J lamp = object("Lamp");
  lamp["position"] = J::array({0, 13.2, 0});
  add(lamp, component("MeshLook", {{"shape", "cylinder"}, {"size", {1.6, 1.2, 1.6}}, {"color", "#4a4e57"}}));
  child(spot, std::move(lamp));
  J lens = object("Lens");
  lens["position"] = J::array({0, 12.58, 0});
  add(lens, component("MeshLook", {{"shape", "cylinder"},
                                   {"size", {1.3, 0.04, 1.3}},
                                   {"color", "#fff3d6"},
                                   {"emissive", true},
                                   {"emissiveColor", "#fff3d6"}}));
  child(spot, std::move(lens));
  const double slices[3][3] = {{10.5, 2.2, 4.2}, {6.3, 5.6, 4.2}, {2.1, 9.0, 4.2}};  // centre y, diameter, height
  for (const auto& s : slices) {
    J beam = object("Beam");
    beam["position"] = J::array({0, s[0], 0});
    add(beam, component("MeshLook", {{"shape", "cylinder"},
                                     {"size", {s[1], s[2], s[1]}},
                                     {"color", J::array({1.0, 0.953, 0.839, 0.05})}}));
    child(spot, std::move(beam));
  }
  return spot;
}

}  // namespace

J vehicleSelectionScene(const std::vector<ShowroomBus>& buses) {
  std::vector<int32_t> prices;
  for (const ShowroomBus& b : buses) prices.push_back(b.price);
  J objects = J::array();
  objects.push_back(soundManager());

  J script = object(kScript);
  add(script, component(kType, {{"vehicle", std::string(sky::ScreenPaths::ShowroomBuses)},
                                {"vehicleprices", prices},
                                {"vehiclelock", "ShowroomCanvas/VehicleLock"},
                                {"Buybtn", "ShowroomCanvas/BuyButton"},
                                {"vehicleprice", std::string(sky::ScreenPaths::ShowroomPrice)},
                                {"cashtext", std::string(sky::ScreenPaths::ShowroomCash)},
                                {"lockedDialoge", "DialogCanvas/LockedDialog"},
                                {"loading", "LoadingCanvas/Loading"},
                                {"sound", "SoundManager"}}));
  objects.push_back(std::move(script));

  // The stage: each bus stands on a round pad in the middle of a wide floor, its right side and
  // nose to the camera. The camera looks at the middle of the buses' common bounds, so every bus
  // shows whole and centred from 4:3 to 21:9 between the top row and the bottom row.
  J stage = object("Showroom");
  J cam = object("Camera");
  cam["position"] = J::array({kEye[0], kEye[1], kEye[2]});
  cam["rotation"] = lookFrom(kEye[0], kEye[1], kEye[2], kLookAt[0], kLookAt[1], kLookAt[2]);
  add(cam, component("Camera", {{"fov", 50}, {"far", 600}}));
  child(stage, std::move(cam));
  J floor = object("Floor");
  floor["position"] = J::array({0, -0.06, 0});
  add(floor, component("MeshLook",
                       {{"shape", "box"}, {"size", {500, 0.1, 500}}, {"color", "#2f3a52"}}));
  child(stage, std::move(floor));
  J pad = object("Pad");
  pad["position"] = J::array({0, -0.04, 0});
  add(pad, component("MeshLook",
                     {{"shape", "cylinder"}, {"size", {15, 0.1, 15}}, {"color", "#a3b0cc"}}));
  child(stage, std::move(pad));
  child(stage, spotlight());
  J onPad = J::array();
  for (const ShowroomBus& b : buses) {
    onPad.push_back(J{{"path", b.name}, {"position", J::array({0, tidy(b.lift), 0})}});
  }
  child(stage,
        J{{"template", "buses_display"}, {"name", "Buses"}, {"overrides", std::move(onPad)}});
  objects.push_back(std::move(stage));

  J ui = canvas("ShowroomCanvas", 0);
  // Top row, below the banner's strip: back, title, cash.
  child(ui, text("Title", Rect{0.5, 1.0, 0, underBanner(70), 640, 70}, "Choose your bus", 50));
  child(ui, button("BackButton", Rect{0.0, 1.0, 110, underBanner(80), 160, 80}, "#e88e6d", "Back",
                   30, pressing("Back")));
  J cash = panel("CashPanel", Rect{1.0, 1.0, -170, underBanner(80), 280, 80},
                 J::array({0, 0, 0, 0.45}));
  child(cash, text("Caption", Rect{0.5, 0.5, -80, 0, 110, 60}, "Cash", 28, "#f2c200"));
  child(cash, text("Cash", Rect{0.5, 0.5, 55, 0, 160, 60}, "0", 34));
  child(ui, std::move(cash));
  child(ui, button("PrevButton", Rect{0.0, 0.5, 90, 0, 120, 120}, "#2f7de1", "<", 60,
                   pressing("PrevVehicle")));
  child(ui, button("NextButton", Rect{1.0, 0.5, -90, 0, 120, 120}, "#2f7de1", ">", 60,
                   pressing("NextVehicle")));

  // Bottom row, below the bus: the lock badge with the price beside the buy button while the
  // bus is not owned (a press on the badge opens the dialog with its last message), and play.
  J lock = button("VehicleLock", Rect{0.5, 0.0, -310, kRowY, 300, 100},
                  J::array({0.05, 0.05, 0.1, 0.7}), "", 0, pressing("Locked"));
  hide(lock);
  child(lock, lockIcon("Icon", Rect{0.5, 0.5, -105, 0, 48, 64}, "#f2c200", "#1a1d2a"));
  child(lock, text("Text", Rect{0.5, 0.5, 35, 22, 200, 44}, "LOCKED", 30, "#f2c200"));
  child(lock, text("Price", Rect{0.5, 0.5, 35, -22, 200, 44}, "0", 34));
  child(ui, std::move(lock));
  Binds buy;
  buy.click.push_back(callSelf(kScript, kType, "BuyBtn"));
  buy.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
  J buyButton = button("BuyButton", Rect{0.5, 0.0, -20, kRowY, 220, 100}, "#c98a00", "Buy", 40,
                       std::move(buy));
  hide(buyButton);
  child(ui, std::move(buyButton));
  child(ui, button("PlayButton", Rect{0.5, 0.0, 280, kRowY, 260, 100}, "#3fb15e", "Play", 40,
                   pressing("Play")));
  objects.push_back(std::move(ui));

  J dialogs = canvas("DialogCanvas", 10);
  J locked = dialog("LockedDialog", 700, 340, "This bus is locked.");
  Binds ok = pressing("lockedOKBtn");
  child(dialogPanel(locked), button("OkButton", Rect{0.5, 0.5, 0, -100, 200, 80}, "#3fb15e", "OK",
                                    30, std::move(ok)));
  child(dialogs, std::move(locked));
  objects.push_back(std::move(dialogs));

  J loading = canvas("LoadingCanvas", 20);
  child(loading, loadingOverlay("Loading"));
  objects.push_back(std::move(loading));
  return scene(std::move(objects));
}

}  // namespace screens
