#pragma once
// Draws a FrameScene: at high quality first the sun's shadow map from every solid look near the
// camera (what stands still kept in a wider map drawn once, copied in, the movers drawn over; what
// cannot reach into the map's square draws with the program that does not read it), then every mesh instance in view, one instanced draw per mesh, lit by the sun (shaded
// where the map says so), a sky-and-ground hemisphere, emissive colour, a darkening at the feet
// of walls and distance fog into the horizon colour; then the sky dome behind them (sun disc,
// and clouds at high quality), then the see-through looks over both; then each inset view inside its own rect, without shadows.
// Needs a current OpenGL 3.3 core context.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/city_batch.h"
#include "platform/render/frame_scene.h"
#include "platform/render/frustum.h"
#include "platform/render/gl_program.h"
#include "platform/render/shadow_map.h"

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
  // Instances drawn into the shadow map by the last draw (0 without shadows).
  size_t lastCasterCount() const { return lastCasters_; }
  // Chunks of the city's dressing drawn by the last draw in its main view.
  size_t lastCityChunks() const { return lastCityChunks_; }
  // Why the shadow map could not be made (the frames then draw without it); empty when fine.
  const std::string& shadowError() const { return shadowError_; }

 private:
  struct ShapeMesh {
    unsigned vao = 0, vbo = 0, ebo = 0;
    int indexCount = 0;
    float boundingRadius = 0.0f;  // of the unit mesh about its origin
  };
  void bindInstanceAttributes(size_t firstInstance) const;
  // Fills order_ with the instances in view, sorted for drawing; returns how many.
  // With `readBox` (the square of the map read), marks which of them reach into it.
  size_t gatherVisible(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                       const Frustum* readBox);
  float boundingRadius(const MeshInstance& m) const;
  bool casts(const MeshInstance& m) const;
  // Fills `out` with the solid instances, still or moving, inside the sun's box; returns how many.
  size_t gatherCasters(const FrameScene& scene, const glm::mat4& sun, bool still, std::vector<size_t>& out) const;
  uint64_t stillSignature(const FrameScene& scene) const;
  void uploadInstances(const FrameScene& scene, const std::vector<size_t>& first, const std::vector<size_t>& second);
  void drawCasters(const FrameScene& scene, const std::vector<size_t>& casters, size_t firstRecord);
  // The map is made on the first high-quality frame, so low quality never pays its memory.
  bool shadowsReady();
  // Whether the still map was drawn for this scene's city and sun and its square holds this
  // frame's square round `centre`.
  bool stillMapHolds(const FrameScene& scene, const Vec3& centre) const;
  void drawStillMap(const FrameScene& scene, const Vec3& centre);
  void beginShadowPass(const glm::mat4& sun);
  void endShadowPass(unsigned target);
  void drawShadowMap(const FrameScene& scene, const glm::mat4& sun, glm::ivec2 corner, int map);
  void drawMeshes(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                  const glm::mat4* sun, const Frustum* readBox);
  void drawSky(const FrameScene& scene, const CameraView& camera, float aspect);
  void drawTranslucent(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection);
  void useMeshProgram(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                      const glm::mat4* sun);
  void drawRuns(size_t from, size_t to);
  void drawSolids(const FrameScene& scene, const CameraView& camera, const glm::mat4& viewProjection,
                  const Frustum* readBox);
  void drawInsets(const FrameScene& scene, int width, int height);

  GlProgram meshPrograms_[2];  // without and with the shadow map
  GlProgram skyPrograms_[2];   // without and with clouds
  GlProgram shadowProgram_;
  std::array<std::unique_ptr<ShadowMap>, 2> shadowMaps_;  // read one, draw the other
  std::array<glm::mat4, 2> mapSun_{};                      // the sun's matrix each was drawn with
  int latestMap_ = -1;                                     // the one drawn last; -1: none yet
  // What never moves (the city's casting chunks) from the sun over a wider square, drawn
  // again only when the frame's square leaves it or the city or the sun changes.
  std::unique_ptr<ShadowMap> stillMap_;
  glm::mat4 stillView_{1.0f};
  glm::ivec2 stillCorner_{0};  // its lower-left corner on the sun's texel grid
  std::shared_ptr<const CityMesh> stillCity_;
  Vec3 stillLight_{0.0f};
  uint64_t stillSignature_ = 0;
  std::vector<size_t> stillCasters_;
  bool stillDrawn_ = false;
  std::string shadowError_;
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
  size_t solidCount_ = 0;  // order_'s solid looks come first, the see-through ones after
  std::vector<size_t> casters_;
  std::vector<float> distance_;
  std::vector<size_t> meshOf_;  // per scene instance: which of shapes_ draws it
  std::vector<char> backdrop_;  // per scene instance: wide enough to draw after the rest
  std::vector<char> shaded_;    // per scene instance: reaches into the square of the map read
  size_t lastInstances_ = 0;
  size_t lastCasters_ = 0;
  CityBatch city_;
  size_t lastCityChunks_ = 0;
};

}  // namespace sky::render
