#include "platform/render/frustum.h"

#include <glm/geometric.hpp>

namespace sky::render {

Frustum Frustum::fromViewProjection(const glm::mat4& m) {
  // Each plane is the last row of the matrix plus or minus one of the others (Gribb and
  // Hartmann); glm stores columns, so row i is (m[0][i], m[1][i], m[2][i], m[3][i]).
  const auto row = [&m](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
  Frustum f;
  const glm::vec4 w = row(3);
  for (int axis = 0; axis < 3; ++axis) {
    f.planes_[static_cast<size_t>(axis * 2)] = w + row(axis);
    f.planes_[static_cast<size_t>(axis * 2 + 1)] = w - row(axis);
  }
  for (glm::vec4& p : f.planes_) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return f;
}

bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
  for (const glm::vec4& p : planes_) {
    if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
  }
  return true;
}

}  // namespace sky::render
