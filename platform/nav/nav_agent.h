#pragma once
// NavAgent: the navigation settings of a moving thing; its speed is what the path mover drives
// at. The speed reads back exactly as it was set (a held mover does not change it).
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class NavAgent : public Component {
 public:
  float speed() const { return speed_; }
  // Units per second; a value that is not a number is ignored.
  void setSpeed(float v);
  // Degrees per second the mover turns the object towards its next waypoint.
  float angularSpeed() const { return angularSpeed_; }
  void setAngularSpeed(float v);

  static void reflect(TypeBuilder<NavAgent>& t);

 private:
  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
};

}  // namespace sky
