#pragma once
// The six planes of a camera's view volume, taken from its view-projection matrix, so the
// renderer can skip instances that cannot be on screen before the GL driver shades their
// vertices (on a software renderer that work is done on the main thread, every frame).
#include <array>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace sky::render {

class Frustum {
 public:
  // Any clip space in which the visible volume is -w <= x, y, z <= w (OpenGL's).
  static Frustum fromViewProjection(const glm::mat4& viewProjection);
  // False only when the whole sphere lies outside one of the planes.
  bool intersectsSphere(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> planes_{};  // inside where dot(p.xyz, x) + p.w >= 0; xyz has length 1
};

}  // namespace sky::render
