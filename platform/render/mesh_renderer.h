#pragma once
// Draws a FrameScene: every mesh instance in view, one instanced draw per mesh, lit by one
// directional light with ambient, emissive colour and distance fog that fades into the
// horizon colour, then the sky as a gradient behind them; then each inset view the same way
// inside its own rect. Needs a current OpenGL 3.3 core context.
#include <array>
#include <string>
#include <vector>

#include "platform/render/frame_scene.h"
#include "platform/render/gl_program.h"

namespace sky::render {

class MeshRenderer {
 public:
  MeshRenderer() = default;
  ~MeshRenderer();
  MeshRenderer(const MeshRenderer&) = delete;
  MeshRenderer& operator=(const MeshRenderer&) = delete;

  // Builds the shaders and uploads the unit meshes; false with a message.
  bool init(std::string& error);
  // Draws into the bound framebuffer of the given size in pixels.
  void draw(const FrameScene& scene, int width, int height);
  // Instances drawn by the last draw in its main view, those in view (tests read it).
  size_t lastInstanceCount() const { return lastInstances_; }

 private:
  struct ShapeMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    float boundingRadius = 0.0f;  // of the unit mesh about its origin
  };
  void bindInstanceAttributes(size_t firstInstance) const;
  // Fills order_ with the instances in view, sorted for drawing; returns how many.
  size_t gatherVisible(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection);
  // One view into the current viewport of the given aspect; returns the instances drawn.
  size_t drawView(const FrameScene& scene, const CameraView& camera, float aspect);
  void drawMeshes(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection);
  void drawSky(const FrameScene& scene, const CameraView& camera, float aspect);

  GlProgram meshProgram_;
  GlProgram skyProgram_;
  // One mesh per shape, then the plane cut into fewer cells for planes that are not long
  // both ways: long in x only, long in z only, short both ways.
  static constexpr size_t kPlaneLong = static_cast<size_t>(Shape::Count);
  static constexpr size_t kPlaneDeep = kPlaneLong + 1;
  static constexpr size_t kPlaneSmall = kPlaneLong + 2;
  std::array<ShapeMesh, kPlaneSmall + 1> shapes_{};
  unsigned instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  unsigned skyVao_ = 0;
  std::vector<float> staging_;
  std::vector<size_t> order_;
  std::vector<float> distance_;
  std::vector<size_t> meshOf_;  // per scene instance: which of shapes_ draws it
  size_t lastInstances_ = 0;
};

}  // namespace sky::render
