#pragma once
// Brakes a traffic car while the player's bus is in front of it, seen by one of three rays.
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"
#include "platform/physics/raycast.h"

namespace sky {

class PathMover;
class PhysicsWorld;

class DetectPlayerAhead : public Component {
 public:
  Ref<SceneObject> center;
  Ref<SceneObject> left;
  Ref<SceneObject> right;
  RaycastHit hit;
  float prevspeed = 0.0f;  // the cruise speed
  bool playerdetected = false;

  void onFirstFrame() override;
  void onFrame() override;

  static void reflect(TypeBuilder<DetectPlayerAhead>& t);

 private:
  void look();
  bool cast(const Ref<SceneObject>& from);
  void judge();
  void changeSpeed(float v);
  PathMover* mover();

  // The object's first PathMover once found (components go only with their object, and one
  // added later comes after it), so the frame does not look it up each time.
  PathMover* mover_ = nullptr;
  // The engine's physics world, found at the first ray: services stay for the engine's life.
  PhysicsWorld* world_ = nullptr;
  bool missed_ = false;  // the last ray cast missed: `hit` is to be emptied
};

}  // namespace sky
