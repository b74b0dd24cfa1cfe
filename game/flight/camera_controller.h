#pragma once
// Chooses the view point the follow rig chases: cycles the views on the camera button and, at
// the end of a level, moves the rig to the celebration view while view point 0 turns in place.
#include <cstdint>

#include "game/flight/follow_target_camera.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class CameraController : public Component {
 public:
  Ref<FollowTargetCamera> smooth;

  static constexpr float kCelebrationTurn = 35.0f;  // degrees per second of game time

  // A bus was spawned or replaced: chase its view point 0.
  void SetDefaultCam(SceneObject* obj);
  // The final drop-off: chase view point 4 and start the celebration turn.
  void RotateCam(SceneObject* obj);
  // The camera button: the next view point, wrapping round.
  void CamBtnClick();
  void cambtnpressed(SceneObject* obj);
  void cambtnUnpressed(SceneObject* obj);

  void onFrame() override;

  int32_t currentView() const { return camnum; }
  bool rotating() const { return rotatecam; }

  static void reflect(TypeBuilder<CameraController>& t);

 private:
  // View point i of the current bus, or nullptr.
  SceneObject* viewPoint(int32_t i) const;
  void retarget(int32_t i);

  int32_t camnum = 0;
  Ref<SceneObject> campositions;
  bool rotatecam = false;
};

}  // namespace sky
