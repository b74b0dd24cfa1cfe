#pragma once
// An alternative chase camera: keeps a fixed distance and height behind its target, easing
// yaw and height, and steps through a designer-set list of targets on a button.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class SmoothFollow1 : public Component {
 public:
  Ref<SceneObject> target;
  float distance = 15.0f;
  float height = 5.0f;
  float heightDamping = 3.0f;
  float rotationDamping = 3.0f;
  bool cameraSwitch = false;  // a view change is pending
  std::vector<Ref<SceneObject>> cameraSwitchView;

  void CamBtn() { cameraSwitch = true; }

  void onFrame() override;

  int32_t selected() const { return Switch; }

  static void reflect(TypeBuilder<SmoothFollow1>& t);

 private:
  int32_t Switch = 0;
};

}  // namespace sky
