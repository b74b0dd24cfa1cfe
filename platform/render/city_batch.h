#pragma once
// The city's merged mesh on the GPU: uploaded once per dressing, drawn as a few long runs of
// its chunks (the chunks in view, next to each other in the buffer, go in one call). It draws
// with the mesh program already bound: the instance attributes read as one white instance at
// the origin and the vertex colours come in as the tint.
#include <cstddef>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/render/city_mesh.h"
#include "platform/render/frame_scene.h"
#include "platform/render/frustum.h"

namespace sky::render {

class CityBatch {
 public:
  CityBatch() = default;
  ~CityBatch();
  CityBatch(const CityBatch&) = delete;
  CityBatch& operator=(const CityBatch&) = delete;

  // Uploads the mesh when it is a new one; null empties the batch.
  void use(const std::shared_ptr<const CityMesh>& mesh);
  // Which of the chunks in view one drawVisible call draws.
  struct Pass {
    bool ground = false;  // the flat ground, or what stands on it
    // When set: only the chunks that reach into this box (inside), or only the others.
    const Frustum* box = nullptr;
    bool inside = false;
  };
  // Starts a view: lastChunks counts the chunks of the drawVisible calls after it.
  void beginView() { lastChunks_ = 0; }
  // The chunks of a pass in view and within their reach of the eye (detail ones at high
  // quality only), the standing ones nearest run first, so near walls hide far ones from the
  // shading; returns the draw calls made.
  size_t drawVisible(const glm::mat4& viewProjection, const glm::vec3& eye, RenderQuality quality, const Pass& pass);
  // The chunks that throw shadows inside the sun's box; returns the draw calls made.
  size_t drawCasters(const glm::mat4& sunViewProjection);
  // Chunks drawn in the view since beginView (tests read it).
  size_t lastChunks() const { return lastChunks_; }

 private:
  // A stretch of kept chunks next to each other in the index buffer: one draw call.
  struct Run {
    uint32_t first = 0, end = 0;
    float distance = 0.0f;  // from the eye to the nearest of its chunks' spheres
  };

  template <class Keep>
  size_t drawRuns(const glm::mat4& viewProjection, const glm::vec3* sortFrom, Keep keep);

  std::shared_ptr<const CityMesh> mesh_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t lastChunks_ = 0;
  std::vector<Run> runs_;
};

// The tint of looks that are not part of the city: their own colour, unchanged.
void resetCityTint();

}  // namespace sky::render
