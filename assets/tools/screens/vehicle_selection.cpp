// The showroom: the display-only buses on a floor before a camera, arrows to browse, the cash
// balance, the lock overlay with the price and the buy button for a bus not owned yet, play,
// back, the message dialog and the loading overlay shown as back leaves.
#include <cmath>
#include <cstdint>
#include <vector>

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
}  // namespace

J vehicleSelectionScene(const std::vector<int32_t>& prices) {
  J objects = J::array();
  objects.push_back(soundManager());

  J script = object(kScript);
  add(script, component(kType, {{"vehicle", "Showroom/Buses"},
                                {"vehicleprices", prices},
                                {"vehiclelock", "ShowroomCanvas/VehicleLock"},
                                {"Buybtn", "ShowroomCanvas/BuyButton"},
                                {"vehicleprice", "ShowroomCanvas/VehicleLock/Price"},
                                {"cashtext", "ShowroomCanvas/CashPanel/Cash"},
                                {"lockedDialoge", "DialogCanvas/LockedDialog"},
                                {"loading", "LoadingCanvas/Loading"},
                                {"sound", "SoundManager"}}));
  objects.push_back(std::move(script));

  // The stage: the buses turn their right side and nose to the camera.
  J stage = object("Showroom");
  J cam = object("Camera");
  cam["position"] = J::array({8.5, 2.8, 10.5});
  cam["rotation"] = lookFrom(8.5, 2.8, 10.5, 0, 0.4, 0);
  add(cam, component("Camera", {{"fov", 50}}));
  child(stage, std::move(cam));
  J floor = object("Floor");
  floor["position"] = J::array({0, -1.95, 0});
  add(floor, component("MeshLook", {{"shape", "box"}, {"size", {14, 0.1, 14}}, {"color", "#3a4660"}}));
  child(stage, std::move(floor));
  J buses = J{{"template", "buses_display"}, {"name", "Buses"}};
  child(stage, std::move(buses));
  objects.push_back(std::move(stage));

  J ui = canvas("ShowroomCanvas", 0);
  child(ui, text("Title", Rect{0.5, 1.0, 0, -60, 800, 80}, "Choose your bus", 54));
  child(ui, button("BackButton", Rect{0.0, 1.0, 110, -60, 160, 80}, "#8b3a3a", "Back", 30,
                   pressing("Back")));
  J cash = panel("CashPanel", Rect{1.0, 1.0, -170, -60, 280, 80}, J::array({0, 0, 0, 0.45}));
  child(cash, text("Caption", Rect{0.5, 0.5, -80, 0, 110, 60}, "Cash", 28, "#f2c200"));
  child(cash, text("Cash", Rect{0.5, 0.5, 55, 0, 160, 60}, "0", 34));
  child(ui, std::move(cash));
  child(ui, button("PrevButton", Rect{0.0, 0.5, 90, 0, 120, 120}, "#1c3f78", "<", 60,
                   pressing("PrevVehicle")));
  child(ui, button("NextButton", Rect{1.0, 0.5, -90, 0, 120, 120}, "#1c3f78", ">", 60,
                   pressing("NextVehicle")));

  // Over the bus while it is not owned; a press opens the dialog with its last message.
  J lock = button("VehicleLock", Rect{0.5, 0.5, 0, 20, 620, 360}, J::array({0.05, 0.05, 0.1, 0.45}),
                  "", 0, pressing("Locked"));
  hide(lock);
  child(lock, text("Text", Rect{0.5, 0.5, 0, 60, 500, 80}, "LOCKED", 56, "#f2c200"));
  child(lock, text("Price", Rect{0.5, 0.5, 0, -40, 400, 70}, "0", 44));
  child(ui, std::move(lock));
  Binds buy;
  buy.click.push_back(callSelf(kScript, kType, "BuyBtn"));
  buy.release.push_back(callSelf(kScript, kType, "ButtonReleased"));
  J buyButton = button("BuyButton", Rect{0.5, 0.0, -180, 90, 260, 100}, "#c98a00", "Buy", 40,
                       std::move(buy));
  hide(buyButton);
  child(ui, std::move(buyButton));
  child(ui, button("PlayButton", Rect{0.5, 0.0, 180, 90, 260, 100}, "#2e8b57", "Play", 40,
                   pressing("Play")));
  objects.push_back(std::move(ui));

  J dialogs = canvas("DialogCanvas", 10);
  J locked = dialog("LockedDialog", 700, 340, "This bus is locked.");
  Binds ok = pressing("lockedOKBtn");
  child(dialogPanel(locked), button("OkButton", Rect{0.5, 0.5, 0, -100, 200, 80}, "#2e8b57", "OK",
                                    30, std::move(ok)));
  child(dialogs, std::move(locked));
  objects.push_back(std::move(dialogs));

  J loading = canvas("LoadingCanvas", 20);
  child(loading, loadingOverlay("Loading"));
  objects.push_back(std::move(loading));
  return scene(std::move(objects));
}

}  // namespace screens
