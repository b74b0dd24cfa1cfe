/*
 * Chooses the main view by walking the cameras in tree order and keeping the deepest live one that
 * is not an inset. activeCamera draws its candidates from the scene's index and activeCameraAmong
 * from a given list, but both apply the same test, so a change to one belongs in the other.
 */
#include "platform/look/camera.h"

#include "platform/core/scene.h"
#include "platform/data/field_codecs.h"

namespace sky {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fov", &Camera::fov)
      .field("near", &Camera::nearClip)
      .field("far", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("screenArea", &Camera::screenArea);
}

Camera* activeCameraAmong(const std::vector<Ref<Camera>>& cameras) {
  Camera* best = nullptr;
  for (const Ref<Camera>& ref : cameras) {
    Camera* c = ref.get();
    if (c == nullptr || !c->isActive() || c->isInset()) continue;
    // A tie goes to the later camera: depths 0, 1, 1 choose the third.
    if (best == nullptr || c->depth >= best->depth) best = c;
  }
  return best;
}

std::vector<Ref<Camera>> allCameras(const Scene& scene) {
  std::vector<Ref<Camera>> out;
  for (SceneObject* o : scene.allObjects()) {
    for (const auto& c : o->components()) {
      // Liveness is not tested here, since activeCameraAmong tests it at each call.
      if (auto* cam = dynamic_cast<Camera*>(c.get())) out.push_back(refTo(cam));
    }
  }
  return out;
}

Camera* activeCamera(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.indexedComponentsOf<Camera>()) {
    if (!c->isActive() || c->isInset()) continue;
    if (best == nullptr || c->depth >= best->depth) best = c;
  }
  return best;
}

}  // namespace sky
