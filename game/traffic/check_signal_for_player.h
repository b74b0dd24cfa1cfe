#pragma once
// A diagnostic on the bus: reports in the log when a stop line comes within reach of its two
// rays and what the signal shows then. It changes nothing else.
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/physics/raycast.h"

namespace sky {

class checkSignalForPlayer : public Component {
 public:
  float distance = 0.0f;   // the warning ray
  float distance1 = 0.0f;  // the judging ray
  RaycastHit hit;
  bool detctSignal = false;
  bool detctSignal1 = false;

  void onFrame() override;

  static void reflect(TypeBuilder<checkSignalForPlayer>& t);

 private:
  bool cast(const Vec3& origin, const Vec3& direction, float reach);
  SceneObject* stopLineHit() const;
};

}  // namespace sky
