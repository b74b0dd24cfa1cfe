/*
 * Builds the stateless matrices that take a mesh point to clip space: model first, then view, then
 * projection.
 */
#include "platform/render/frame_scene.h"

#include <algorithm>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace sky::render {

glm::mat4 modelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  glm::mat4 m = glm::mat4_cast(glm::normalize(rotation));
  // Scaling the columns applies the scale before the rotation, along the mesh's own axes.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

glm::mat4 viewMatrix(const CameraView& camera) {
  // The inverse of the camera's rigid pose: transpose of the rotation, then the translation.
  const glm::mat3 r = glm::mat3_cast(glm::normalize(camera.rotation));
  const glm::mat3 rt = glm::transpose(r);
  glm::mat4 v(rt);
  // Sends the camera's own position to the origin.
  v[3] = glm::vec4(-(rt * camera.position), 1.0f);
  return v;
}

glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
  const float fov = glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f));
  const float nearClip = std::max(camera.nearClip, 0.001f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.6.
  const float farClip = std::max(camera.farClip, nearClip * 2.0f);
  return glm::perspectiveLH_NO(fov, aspect > 0.0f ? aspect : 1.0f, nearClip, farClip);
}

}  // namespace sky::render
