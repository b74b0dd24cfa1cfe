/*
 * Builds the city's mesh by appending flat faces to the lists of the CityMesh it was given. Boxes,
 * roofs, prisms and cones are all broken down into quad and triangle calls, which write the
 * vertices and indices. beginChunk notes where the lists stand, and endChunk works out the index
 * count and bounding sphere from what was added since. A chunk joins the list only when it is
 * closed, so the mesh is complete only after the last endChunk or the builder's destruction.
 */
#include "platform/render/city_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace sky::render {

void CityMeshBuilder::beginChunk(bool casts, bool detail, float reach) {
  // The open chunk has to be closed first, because the lines below overwrite the start marks it is
  // measured from.
  endChunk();
  open_ = true;
  firstVertex_ = out_.vertices.size();
  chunk_ = CityChunk{};
  chunk_.firstIndex = static_cast<uint32_t>(out_.indices.size());
  chunk_.casts = casts;
  chunk_.detail = detail;
  chunk_.reach = reach;
}

void CityMeshBuilder::endChunk() {
  // Makes a second call harmless, such as the destructor's after an explicit endChunk.
  if (!open_) return;
  open_ = false;
  chunk_.indexCount = static_cast<uint32_t>(out_.indices.size()) - chunk_.firstIndex;
  if (chunk_.indexCount == 0) return;
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (size_t i = firstVertex_; i < out_.vertices.size(); ++i) {
    const CityVertex& v = out_.vertices[i];
    lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
    hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
  }
  // The sphere passes through the corners of the bounding box: a box of 2 x 2 x 1 has a diagonal
  // of 3, so its radius is 1.5.
  chunk_.centre = (lo + hi) * 0.5f;
  chunk_.radius = glm::length(hi - lo) * 0.5f;
  out_.chunks.push_back(chunk_);
}

void CityMeshBuilder::vertex(glm::vec3 p, glm::vec3 n, glm::vec3 c, float glow) {
  out_.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, glow});
}

void CityMeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 normal, glm::vec3 colour,
                               float glow) {
  // A face added with no chunk open starts one that casts no shadow and has no distance limit.
  if (!open_) beginChunk(false, false);
  // Our front faces turn clockwise seen from outside, where (b - a) x (c - a) points out.
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, c);
  const glm::vec3 n = glm::normalize(normal);
  // Indices count from the start of the whole mesh, not of the chunk. Corners are not shared
  // between faces, since each vertex holds one normal.
  const auto first = static_cast<uint32_t>(out_.vertices.size());
  vertex(a, n, colour, glow);
  vertex(b, n, colour, glow);
  vertex(c, n, colour, glow);
  out_.indices.insert(out_.indices.end(), {first, first + 1, first + 2});
}

void CityMeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal,
                           glm::vec3 colour, float glow) {
  if (!open_) beginChunk(false, false);
  // Swapping b and d reverses the turn but keeps a and c opposite, so the split along a-c still
  // fits. Corners must therefore come in order round the edge.
  if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f) std::swap(b, d);
  const glm::vec3 n = glm::normalize(normal);
  const auto first = static_cast<uint32_t>(out_.vertices.size());
  vertex(a, n, colour, glow);
  vertex(b, n, colour, glow);
  vertex(c, n, colour, glow);
  vertex(d, n, colour, glow);
  out_.indices.insert(out_.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void CityMeshBuilder::box(glm::vec3 centre, glm::vec3 size, glm::vec3 colour, float yaw, float glow, bool bottom) {
  const float c = std::cos(yaw), s = std::sin(yaw);
  // The box's own x and z axes, turned by yaw about y.
  const glm::vec3 ax(c, 0.0f, -s), az(s, 0.0f, c), ay(0.0f, 1.0f, 0.0f);
  const glm::vec3 hx = ax * (size.x * 0.5f), hy = ay * (size.y * 0.5f), hz = az * (size.z * 0.5f);
  // n is both the offset from the centre to the face and its normal; quad normalises it, so an
  // edge length of zero would leave no direction.
  const auto face = [&](glm::vec3 n, glm::vec3 u, glm::vec3 v) {
    const glm::vec3 m = centre + n;
    quad(m - u - v, m - u + v, m + u + v, m + u - v, n, colour, glow);
  };
  face(hx, hz, hy);
  face(-hx, hz, hy);
  face(hz, hx, hy);
  face(-hz, hx, hy);
  face(hy, hx, hz);
  if (bottom) face(-hy, hx, hz);
}

void CityMeshBuilder::gableRoof(glm::vec3 base, glm::vec2 size, float rise, bool ridgeAlongX, glm::vec3 roof,
                                glm::vec3 gable) {
  // Work in a frame whose "along" axis runs with the ridge.
  const glm::vec3 along = ridgeAlongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  const glm::vec3 across = ridgeAlongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  const float la = (ridgeAlongX ? size.x : size.y) * 0.5f, lc = (ridgeAlongX ? size.y : size.x) * 0.5f;
  const glm::vec3 up(0, rise, 0);
  // Each pass makes one slope and one gable end, with side choosing the slope across the ridge and
  // the end along it.
  for (float side : {-1.0f, 1.0f}) {
    const glm::vec3 eave = base + across * (side * lc);
    const glm::vec3 ridge = base + up;
    // Square to the slope: with rise 3 and half-width 4 the normal is 0.6 outward and 0.8 up.
    const glm::vec3 n = glm::normalize(across * (side * rise) + glm::vec3(0, lc, 0));
    quad(eave - along * la, eave + along * la, ridge + along * la, ridge - along * la, n, roof);
    const glm::vec3 end = base + along * (side * la);
    triangle(end - across * lc, end + across * lc, end + up, along * side, gable);
  }
}

void CityMeshBuilder::prism(glm::vec3 bottom, float radius, float height, int sides, glm::vec3 colour, bool top) {
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
  const glm::vec3 up(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    // am is the middle of the side, so the normal faces straight out of it: with 6 sides the first
    // spans 0 to 60 degrees and faces 30.
    const float a0 = step * static_cast<float>(i), a1 = a0 + step, am = a0 + step * 0.5f;
    const glm::vec3 p0 = bottom + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    const glm::vec3 p1 = bottom + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    quad(p0, p1, p1 + up, p0 + up, glm::vec3(std::cos(am), 0, std::sin(am)), colour);
    if (top) triangle(bottom + up, p0 + up, p1 + up, glm::vec3(0, 1, 0), colour);
  }
}

void CityMeshBuilder::cone(glm::vec3 bottom, float radius, float height, int sides, glm::vec3 colour) {
  const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(sides);
  const glm::vec3 apex = bottom + glm::vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = step * static_cast<float>(i), a1 = a0 + step, am = a0 + step * 0.5f;
    const glm::vec3 p0 = bottom + glm::vec3(std::cos(a0), 0, std::sin(a0)) * radius;
    const glm::vec3 p1 = bottom + glm::vec3(std::cos(a1), 0, std::sin(a1)) * radius;
    // Leans as a round cone would at the side's middle: radius 4 and height 3 give 0.6 outward and
    // 0.8 up. The base is left open.
    const glm::vec3 n = glm::normalize(glm::vec3(std::cos(am) * height, radius, std::sin(am) * height));
    triangle(p0, p1, apex, n, colour);
  }
}

}  // namespace sky::render
