#pragma once
// Brings the chosen bus into play: activates it, tags it "Player" and hands it to the camera
// rig and the controls.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class CameraController;
class GameControl;

class VehicleManager : public Component {
 public:
  Ref<CameraController> campos;
  Ref<GameControl> controls;
  Ref<SceneObject> selectedVehicle;
  int32_t vehiclenum = 0;

  void onFirstFrame() override;
  void NextVehicle();

  static void reflect(TypeBuilder<VehicleManager>& t);

 private:
  void bringIntoPlay();
};

}  // namespace sky
