/*
 * Keeps the current bus's "campos" object and aims the follow rig at one of its children. A bus
 * has to be handed over first; until then the camera button does nothing.
 */
#include "game/flight/camera_controller.h"

#include "platform/core/time.h"

namespace sky {

namespace {
// The bus's "campos" child; an empty reference when there is none.
Ref<SceneObject> camposOf(SceneObject* bus) {
  if (bus == nullptr) return {};
  return refTo(bus->findChild("campos"));
}
}  // namespace

SceneObject* CameraController::viewPoint(int32_t i) const {
  SceneObject* c = campositions.get();
  if (c == nullptr || i < 0) return nullptr;
  return c->child(static_cast<size_t>(i));
}

void CameraController::retarget(int32_t i) {
  if (FollowTargetCamera* rig = smooth.get()) rig->Target = refTo(viewPoint(i));
}

void CameraController::SetDefaultCam(SceneObject* obj) {
  campositions = camposOf(obj);
  retarget(0);
}

void CameraController::RotateCam(SceneObject* obj) {
  campositions = camposOf(obj);
  retarget(4);
  rotatecam = true;
}

void CameraController::CamBtnClick() {
  SceneObject* c = campositions.get();
  if (c == nullptr) return;  // no bus handed over yet
  const auto n = static_cast<int64_t>(c->childCount());
  // The signed count matters for an empty campos: 0 - 1 is -1, so camnum goes to 0 instead of
  // climbing. With five views, 3 goes to 4 and 4 to 0.
  if (camnum < n - 1) {
    ++camnum;
  } else {
    camnum = 0;
  }
  SceneObject* ownCamera = viewPoint(1);
  FollowTargetCamera* rig = smooth.get();
  // View 1 switches on its own object and the rig's off; other views reverse both.
  if (camnum == 1) {
    if (ownCamera != nullptr) ownCamera->setActive(true);
    if (rig != nullptr) rig->object().setActive(false);
  } else {
    if (ownCamera != nullptr) ownCamera->setActive(false);
    if (rig != nullptr) rig->object().setActive(true);
  }
  retarget(camnum);
}

void CameraController::cambtnpressed(SceneObject* obj) {
  if (obj != nullptr) obj->setLocalScale(Vec3{0.8f});
}

void CameraController::cambtnUnpressed(SceneObject* obj) {
  if (obj != nullptr) obj->setLocalScale(Vec3{1.0f});
}

void CameraController::onFrame() {
  if (!rotatecam) return;
  if (SceneObject* v = viewPoint(0)) {
    // Turning about its own position changes the heading alone: 0.7 degrees in a 0.02 s frame.
    v->rotateAround(v->position(), math::kUp, kCelebrationTurn * time().deltaTime());
  }
}

}  // namespace sky
