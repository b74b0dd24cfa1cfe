#pragma once
// The sun's shadow map: a depth texture drawn from the sun over a square of the city around
// where the camera looks, and the sun's view-projection that draws and reads it. Needs a current
// OpenGL 3.3 core context (the matrix alone does not).
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/render/frame_scene.h"

namespace sky::render {

// Half the side of the square the map covers, in metres, and its size in texels: about 10 cm a
// texel, enough for a bus's shadow to read as a bus.
constexpr float kShadowRadius = 60.0f;
constexpr int kShadowMapSize = 1024;

// World to the sun's clip space. The square is centred ahead of the camera on the ground, so
// what the player looks at is inside; its centre moves in whole texels, so shadow edges do not
// crawl while the camera flies.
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
  unsigned texture() const { return texture_; }
  int size() const { return size_; }

 private:
  unsigned framebuffer_ = 0, texture_ = 0;
  int size_ = 0;
};

}  // namespace sky::render
