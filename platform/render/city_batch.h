#pragma once
// The city's merged mesh on the GPU: uploaded once per dressing, drawn as a few long runs of
// its chunks (the chunks in view, next to each other in the buffer, go in one call). It draws
// with the mesh program already bound: the instance attributes read as one white instance at
// the origin and the vertex colours come in as the tint.
#include <cstddef>
#include <memory>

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
  // The chunks in view and within their reach of the eye (detail ones at high quality only);
  // returns the draw calls made.
  // With `box`, only the chunks that reach into it (inBox) or only the others.
  size_t drawVisible(const glm::mat4& viewProjection, const glm::vec3& eye, RenderQuality quality,
                     const Frustum* box = nullptr, bool inBox = true);
  // The chunks that throw shadows inside the sun's box; returns the draw calls made.
  size_t drawCasters(const glm::mat4& sunViewProjection);
  // Chunks drawn by the last drawVisible (tests read it).
  size_t lastChunks() const { return lastChunks_; }

 private:
  template <class Keep>
  size_t drawRuns(const glm::mat4& viewProjection, Keep keep);

  std::shared_ptr<const CityMesh> mesh_;
  unsigned vao_ = 0, vbo_ = 0, ebo_ = 0;
  size_t lastChunks_ = 0;
};

// The tint of looks that are not part of the city: their own colour, unchanged.
void resetCityTint();

}  // namespace sky::render
