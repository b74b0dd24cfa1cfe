/*
 * Keeps one city mesh in GPU buffers and draws selected chunks of it, joining neighbours in the
 * index buffer into single calls. use() replaces the buffers when the mesh pointer changes.
 * drawVisible and drawCasters each supply a chunk filter to drawRuns, which adds the frustum test
 * and issues the calls. A zero vao_ marks an empty batch, for which drawing does nothing.
 * Everything here, the destructor included, needs the GL context current.
 */
#include "platform/render/city_batch.h"

#include <epoxy/gl.h>

#include <cstdint>

#include <glm/geometric.hpp>

#include "platform/render/frustum.h"

namespace sky::render {
namespace {

constexpr GLuint kTint = 8;  // the vertex colour's attribute in the mesh program

void release(unsigned& vao, unsigned& vbo, unsigned& ebo) {
  if (vao != 0) glDeleteVertexArrays(1, &vao);
  if (vbo != 0) glDeleteBuffers(1, &vbo);
  if (ebo != 0) glDeleteBuffers(1, &ebo);
  // Zeroed names make a second release harmless and tell drawRuns there is nothing to draw.
  vao = vbo = ebo = 0;
}

}  // namespace

// Sets the constant value that GL reads when the bound vertex array has attribute 8 disabled; it
// is context state and lasts until set again.
void resetCityTint() { glVertexAttrib4f(kTint, 1.0f, 1.0f, 1.0f, 0.0f); }

CityBatch::~CityBatch() { release(vao_, vbo_, ebo_); }

void CityBatch::use(const std::shared_ptr<const CityMesh>& mesh) {
  // Compares pointers, not contents: a mesh edited in place is not uploaded again.
  if (mesh == mesh_) return;
  release(vao_, vbo_, ebo_);
  mesh_ = mesh;
  if (!mesh_ || mesh_->indices.empty()) return;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_->vertices.size() * sizeof(CityVertex)),
               mesh_->vertices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(CityVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CityVertex, nx)));
  glEnableVertexAttribArray(kTint);
  glVertexAttribPointer(kTint, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(CityVertex, r)));
  // The vertex array records this binding, so it must be made while vao_ is bound; drawRuns binds
  // only vao_.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh_->indices.size() * sizeof(uint32_t)),
               mesh_->indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

template <class Keep>
size_t CityBatch::drawRuns(const glm::mat4& viewProjection, Keep keep) {
  lastChunks_ = 0;
  if (vao_ == 0) return 0;
  const Frustum frustum = Frustum::fromViewProjection(viewProjection);
  glBindVertexArray(vao_);
  // One white instance at the origin, taking the whole of the fog: attributes 2..5 are the
  // model matrix's columns, 6 the colour, 7 the emissive colour with the fog's share.
  for (GLuint a = 0; a < 4; ++a) {
    glVertexAttrib4f(2 + a, a == 0 ? 1.0f : 0.0f, a == 1 ? 1.0f : 0.0f, a == 2 ? 1.0f : 0.0f, a == 3 ? 1.0f : 0.0f);
  }
  glVertexAttrib4f(6, 1.0f, 1.0f, 1.0f, 1.0f);
  glVertexAttrib4f(7, 0.0f, 0.0f, 0.0f, 1.0f);
  size_t calls = 0;
  uint32_t runFirst = 0, runEnd = 0;
  const auto flush = [&] {
    if (runEnd == runFirst) return;
    // The last argument is a byte offset: a run starting at index 48 starts at byte 192.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(runEnd - runFirst), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t{runFirst} * sizeof(uint32_t)));
    ++calls;
  };
  for (const CityChunk& c : mesh_->chunks) {
    if (!keep(c) || !frustum.intersectsSphere(c.centre, c.radius)) continue;
    ++lastChunks_;
    // A gap ends the run. Kept chunks covering indices 0-30, 30-42 and 48-72 give two calls, 0-42
    // and 48-72.
    if (c.firstIndex != runEnd) {
      flush();
      runFirst = c.firstIndex;
    }
    runEnd = c.firstIndex + c.indexCount;
  }
  flush();
  glBindVertexArray(0);
  return calls;
}

size_t CityBatch::drawVisible(const glm::mat4& viewProjection, const glm::vec3& eye, RenderQuality quality,
                              const Frustum* box, bool inBox) {
  return drawRuns(viewProjection, [&](const CityChunk& c) {
    if (c.detail && quality != RenderQuality::High) return false;
    // Calls with the same box and opposite inBox values split the chunks between them, with no
    // overlap.
    if (box != nullptr && box->intersectsSphere(c.centre, c.radius) != inBox) return false;
    // Distance is taken to the near side of the chunk's sphere: with radius 40 and reach 130, a
    // centre 165 away counts as 125 and is drawn. A reach of 0 means no limit.
    return c.reach <= 0.0f || glm::length(c.centre - eye) - c.radius <= c.reach;
  });
}

size_t CityBatch::drawCasters(const glm::mat4& sunViewProjection) {
  // drawRuns overwrites lastChunks_, so the count from drawVisible is saved and put back.
  const size_t visible = lastChunks_;
  const size_t calls = drawRuns(sunViewProjection, [](const CityChunk& c) { return c.casts; });
  lastChunks_ = visible;
  return calls;
}

}  // namespace sky::render
