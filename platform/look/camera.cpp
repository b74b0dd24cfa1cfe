#include "platform/look/camera.h"

#include "platform/core/scene.h"
#include "platform/data/field_codecs.h"

namespace sky {

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fov", &Camera::fov)
      .field("near", &Camera::nearClip)
      .field("far", &Camera::farClip)
      .field("depth", &Camera::depth);
}

Camera* activeCamera(const Scene& scene) {
  Camera* best = nullptr;
  for (Camera* c : scene.indexedComponentsOf<Camera>()) {
    if (!c->isActive()) continue;
    if (best == nullptr || c->depth >= best->depth) best = c;
  }
  return best;
}

}  // namespace sky
