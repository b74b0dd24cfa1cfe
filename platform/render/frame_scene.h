#pragma once
// What one frame draws, gathered from the scene before any GL call: the camera, the light,
// fog and sky, and every mesh instance. The renderer only reads this, so tests can hand it a
// scene of their own.
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/math.h"
#include "platform/render/mesh_shapes.h"

namespace sky::render {

struct CameraView {
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
};

struct Environment {
  Vec3 lightDirection{0.35f, -0.8f, 0.45f};  // where the light travels (towards the ground)
  Color lightColor{1.0f, 0.96f, 0.9f, 1.0f};
  Color ambient{0.42f, 0.45f, 0.5f, 1.0f};
  Color skyTop{0.27f, 0.5f, 0.86f, 1.0f};
  Color skyHorizon{0.75f, 0.85f, 0.95f, 1.0f};
  Color ground{0.45f, 0.47f, 0.45f, 1.0f};  // below the horizon
  float fogStart = 120.0f;                  // metres from the camera
  float fogEnd = 600.0f;
};

struct MeshInstance {
  Shape shape = Shape::Box;
  glm::mat4 model{1.0f};
  Color color;
  Color emissive{0.0f, 0.0f, 0.0f, 1.0f};  // alpha: how much of the distance fog it takes
};

// A second view drawn over the main one in a rect of the screen (pixels, origin top-left).
struct InsetView {
  CameraView camera;
  int x = 0, y = 0, width = 0, height = 0;
};

struct FrameScene {
  CameraView camera;
  Environment environment;
  std::vector<MeshInstance> meshes;
  std::vector<InsetView> insets;  // drawn after the main view, in order
};

// T * R * S of a pose, the model matrix of a look.
glm::mat4 modelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);
// World to camera, left-handed: the camera looks along its own +z with +y up.
glm::mat4 viewMatrix(const CameraView& camera);
// Camera to clip space, left-handed, depth -1..1 as OpenGL wants.
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

}  // namespace sky::render
