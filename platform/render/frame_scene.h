#pragma once
// What one frame draws, gathered from the scene before any GL call: the camera, the light,
// fog and sky, and every mesh instance. The renderer only reads this, so tests can hand it a
// scene of their own.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/city_mesh.h"
#include "platform/render/mesh_shapes.h"

namespace sky::render {

struct CameraView {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

// The look of docs/ART.md: a late-morning sun from the south-east, a sky-blue hemisphere above
// and a warm ground bounce below, fog towards the horizon from 250 m.
struct Environment {
  Vec3 lightDirection{-0.4f, -0.8f, -0.45f};  // where the sunlight travels (towards the ground)
  Color lightColor{0.75f, 0.715f, 0.63f, 1.0f};   // #fff3d6 at three quarters
  Color ambient{0.45f, 0.52f, 0.62f, 1.0f};       // from the sky above
  Color groundBounce{0.5f, 0.43f, 0.33f, 1.0f};   // #a38b6a, lifted: from the ground below
  Color skyTop{0.31f, 0.608f, 0.91f, 1.0f};       // #4f9be8
  Color skyHorizon{0.749f, 0.89f, 1.0f, 1.0f};    // #bfe3ff
  Color fogColor{0.812f, 0.894f, 0.949f, 1.0f};   // #cfe4f2, also the sky's band at the horizon
  Color ground{0.45f, 0.47f, 0.45f, 1.0f};  // below the horizon
  float fogStart = 250.0f;                  // metres from the camera
  float fogEnd = 900.0f;
};

// Low keeps the palette, the occlusion at the feet of walls and the fog, and drops the shadow
// map and the clouds: the phone's browser cannot pay for them.
enum class RenderQuality : uint8_t { Low, High };

struct MeshInstance {
  Shape shape = Shape::Box;
  glm::mat4 model{1.0f};
  Color color;
  Color emissive{0.0f, 0.0f, 0.0f, 1.0f};  // alpha: how much of the distance fog it takes
  bool still = false;  // stands where it is frame after frame (a building): its shadow is kept
};

// A second view drawn over the main one in a rect of the screen (pixels, origin top-left).
struct InsetView {
  CameraView camera;
  int x = 0, y = 0, width = 0, height = 0;
};

struct FrameScene {
  CameraView camera;
  Environment environment;
  RenderQuality quality = RenderQuality::High;
  std::vector<MeshInstance> meshes;
  std::shared_ptr<const CityMesh> city;  // the city's dressing, drawn after the meshes; may be null
  std::vector<InsetView> insets;  // drawn after the main view, in order
};

// T * R * S of a pose, the model matrix of a look.
glm::mat4 modelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);
// World to camera, left-handed: the camera looks along its own +z with +y up.
glm::mat4 viewMatrix(const CameraView& camera);
// Camera to clip space, left-handed, depth -1..1 as OpenGL wants.
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

}  // namespace sky::render
