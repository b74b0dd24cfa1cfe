#pragma once
// The sun's shadow map: a depth texture drawn from the sun over a square of the city around
// where the camera looks, and the sun's view-projection that draws and reads it. Needs a current
// OpenGL 3.3 core context (the matrix alone does not).
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "platform/render/frame_scene.h"

namespace sky::render {

// Half the side of the square the map covers, in metres, and its size in texels: about 10 cm a
// texel, enough for a bus's shadow to read as a bus.
constexpr float kShadowRadius = 60.0f;
constexpr int kShadowMapSize = 1024;
// How deep the sun's box is along the light, in metres, centred on the ground point it is
// anchored at: the tallest tower and the flying bus anywhere in the still map's square fit.
constexpr float kSunDepth = 8.0f * kShadowRadius;
// What never moves is drawn once into a map this many times wider (same texel size), and
// each frame's map starts as a copy of its part of it.
constexpr int kStillMapScale = 2;

// Where the square is centred: on the ground ahead of the camera, so what the player looks at
// is inside, but never so far that the bus under it falls out.
Vec3 shadowCentre(const CameraView& camera, float radius);
// World to the sun's view, looking along the light at `anchor` from kSunDepth / 2 before it.
glm::mat4 sunView(const Vec3& anchor, const Vec3& lightDirection);
// The sun's view to clip space for the square of half side `radius` round `centre`. The
// square moves in whole texels of a grid fixed to the world, so shadow edges do not crawl
// while the camera flies, and squares of the same texel size line up texel for texel.
glm::mat4 sunProjection(const glm::mat4& view, const Vec3& centre, float radius, int mapSize);
// The square's lower-left corner on that grid, in texels.
glm::ivec2 sunSquareCorner(const glm::mat4& view, const Vec3& centre, float radius, int mapSize);
// World to the sun's clip space for a camera's square, the view anchored at its centre.
glm::mat4 sunViewProjection(const CameraView& camera, const Vec3& lightDirection, float radius, int mapSize);

class ShadowMap {
 public:
  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // False with a line when the driver gives no complete depth-only framebuffer.
  bool init(int size, std::string& error);
  // Binds the map as the target, cleared; the caller restores its own framebuffer.
  void bindTarget() const;
  // Fills the map with the part of `wider` whose lower-left corner is at `corner` (texels).
  // Where the driver copies between textures directly, this leaves the framebuffers alone, so
  // a frame already handed to the rasteriser goes on drawing meanwhile.
  void copyFrom(const ShadowMap& wider, glm::ivec2 corner) const;
  // Binds the map as the target as it stands; the caller restores its own framebuffer.
  void bindTargetKept() const;
  unsigned texture() const { return texture_; }
  int size() const { return size_; }

 private:
  unsigned framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
  bool copiesImages_ = false;  // the driver copies texels between textures (GL 4.3 or its extension)
};

}  // namespace sky::render
