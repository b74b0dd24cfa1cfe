/*
 * Puts one child of its object into play as the bus, chosen by the stored index at first and by
 * stepping through the children later. Both paths set vehiclenum and then call bringIntoPlay,
 * which does no range check of its own beyond a null child.
 */
#include "game/mission/vehicle_manager.h"

#include "game/flight/camera_controller.h"
#include "game/flight/game_control.h"
#include "game/flow/save_keys.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"

namespace sky {

void VehicleManager::onFirstFrame() {
  vehiclenum = game().store().getInt(SaveKeys::Vehicle);
  // A stored index that names no bus (a damaged save) falls back to bus 0.
  if (vehiclenum < 0 || static_cast<size_t>(vehiclenum) >= object().childCount()) vehiclenum = 0;
  bringIntoPlay();
}

void VehicleManager::NextVehicle() {
  const auto n = static_cast<int32_t>(object().childCount());
  // With three children the index goes 0, 1, 2, 0; with none it is set to 0.
  vehiclenum = vehiclenum < n - 1 ? vehiclenum + 1 : 0;
  bringIntoPlay();
}

void VehicleManager::bringIntoPlay() {
  SceneObject* bus = object().child(static_cast<size_t>(vehiclenum));
  if (bus == nullptr) return;
  selectedVehicle = refTo(bus);
  bus->setActive(true);
  bus->setTag("Player");
  if (CameraController* cam = campos.get()) cam->SetDefaultCam(bus);
  if (GameControl* gc = controls.get()) gc->setDefaultControls(bus);
}

}  // namespace sky
