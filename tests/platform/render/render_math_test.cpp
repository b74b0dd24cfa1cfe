// Unit meshes face outwards in the left-handed winding, the camera matrices put x right, y up
// and z forward on screen, and PNG files read back what was written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <utility>

#include <glm/glm.hpp>

#include "platform/render/frame_scene.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/rgba_image.h"
#include "platform/render/shadow_map.h"

namespace sky::render {
namespace {

TEST(RenderMeshes, EveryTriangleWindsClockwiseSeenFromOutside) {
  for (int s = 0; s < static_cast<int>(Shape::Count); ++s) {
    const MeshData m = buildShape(static_cast<Shape>(s));
    ASSERT_FALSE(m.indices.empty()) << s;
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      ASSERT_LT(m.indices[i + 2], m.vertices.size());
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& c = m.vertices[m.indices[i + 2]];
      const glm::vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
      const glm::vec3 n = glm::cross(pb - pa, pc - pa);
      if (glm::length(n) < 1e-6f) continue;  // the slivers at a sphere's poles
      const glm::vec3 outward = glm::vec3(a.nx, a.ny, a.nz) + glm::vec3(b.nx, b.ny, b.nz) + glm::vec3(c.nx, c.ny, c.nz);
      EXPECT_GT(glm::dot(n, outward), 0.0f) << "shape " << s << " triangle " << i / 3;
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
}

TEST(RenderMeshes, PlaneCutsCoverTheSamePlane) {
  for (const auto& [cx, cz] : {std::pair{1, 1}, std::pair{10, 1}, std::pair{1, 10}, std::pair{10, 10}}) {
    const MeshData m = buildPlane(cx, cz);
    EXPECT_EQ(m.indices.size(), static_cast<size_t>(cx * cz * 6)) << cx << "x" << cz;
    glm::vec3 lo(1e9f), hi(-1e9f);
    double area = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      const MeshVertex& a = m.vertices[m.indices[i]];
      const MeshVertex& b = m.vertices[m.indices[i + 1]];
      const MeshVertex& c = m.vertices[m.indices[i + 2]];
      const glm::vec3 n = glm::cross(glm::vec3(b.px - a.px, 0, b.pz - a.pz), glm::vec3(c.px - a.px, 0, c.pz - a.pz));
      EXPECT_GT(n.y, 0.0f);  // clockwise seen from above, like the 10 x 10 plane
      area += 0.5 * glm::length(n);
    }
    for (const MeshVertex& v : m.vertices) {
      lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
      hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
    }
    EXPECT_NEAR(area, 100.0, 1e-3) << cx << "x" << cz;
    EXPECT_EQ(lo, glm::vec3(-5, 0, -5));
    EXPECT_EQ(hi, glm::vec3(5, 0, 5));
  }
}

TEST(RenderMeshes, UnitSizes) {
  struct Case { Shape shape; glm::vec3 size; };
  const Case cases[] = {{Shape::Box, {1, 1, 1}},      {Shape::Sphere, {1, 1, 1}}, {Shape::Cylinder, {1, 2, 1}},
                        {Shape::Capsule, {1, 2, 1}},  {Shape::Plane, {10, 0, 10}}, {Shape::Quad, {1, 1, 0}},
                        {Shape::RoundBox, {1, 1, 1}}};
  for (const Case& c : cases) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : buildShape(c.shape).vertices) {
      lo = glm::min(lo, glm::vec3(v.px, v.py, v.pz));
      hi = glm::max(hi, glm::vec3(v.px, v.py, v.pz));
    }
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(hi[k] - lo[k], c.size[k], 0.02f) << static_cast<int>(c.shape) << " axis " << k;
      EXPECT_NEAR(hi[k] + lo[k], 0.0f, 0.02f);  // centred
    }
  }
}

// The bus bodies' box: flat in the middle of each face, rounded at every edge and corner by
// the stated share, one smooth normal wherever faces meet (no seam shows in the light).
TEST(RenderMeshes, RoundBoxIsRoundedAtTheEdgesAndSmoothAcrossThem) {
  const MeshData m = buildShape(Shape::RoundBox);
  float nearestCorner = 1e9f;
  for (const MeshVertex& v : m.vertices) {
    const glm::vec3 p{v.px, v.py, v.pz}, n{v.nx, v.ny, v.nz};
    EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    EXPECT_GT(glm::dot(n, p), 0.0f);  // outwards
    nearestCorner = std::min(nearestCorner, glm::length(glm::abs(p) - glm::vec3(0.5f)));
    // Where a face is flat its normal is the face's axis.
    const glm::vec3 a = glm::abs(p);
    const float inner = 0.5f - kRoundBoxRadius + 1e-4f;
    if (a.x < inner && a.y < inner) {
      EXPECT_NEAR(std::fabs(n.z), 1.0f, 1e-5f);
    }
    // Every point lies on the rounded surface: r from the inner box.
    const glm::vec3 q = glm::clamp(p, glm::vec3(-0.5f + kRoundBoxRadius), glm::vec3(0.5f - kRoundBoxRadius));
    EXPECT_NEAR(glm::length(p - q), kRoundBoxRadius, 1e-4f);
  }
  EXPECT_NEAR(nearestCorner, kRoundBoxRadius * (std::sqrt(3.0f) - 1.0f), 1e-3f);
  // Faces meet without a crease: the same point always carries the same normal.
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    for (size_t j = i + 1; j < m.vertices.size(); ++j) {
      const MeshVertex& a = m.vertices[i];
      const MeshVertex& b = m.vertices[j];
      if (glm::length(glm::vec3(a.px - b.px, a.py - b.py, a.pz - b.pz)) > 1e-5f) continue;
      EXPECT_LT(glm::length(glm::vec3(a.nx - b.nx, a.ny - b.ny, a.nz - b.nz)), 1e-4f) << i << " and " << j;
    }
  }
}

TEST(RenderFrustum, KeepsWhatTouchesTheViewAndDropsTheRest) {
  CameraView cam;  // at the origin, looking along +z, 60 degrees high, 16:9
  cam.nearClip = 0.5f;
  cam.farClip = 100.0f;
  const Frustum f = Frustum::fromViewProjection(projectionMatrix(cam, 16.0f / 9.0f) * viewMatrix(cam));
  struct Case { glm::vec3 centre; float radius; bool visible; };
  const Case cases[] = {
      {{0, 0, 10}, 1, true},       // straight ahead
      {{0, 0, -10}, 1, false},     // behind
      {{0, 0, -1}, 2, true},       // behind, but reaching past the near plane
      {{30, 0, 10}, 1, false},     // far to the right of a 16:9 view at 10 m
      {{30, 0, 10}, 25, true},     // the same spot, big enough to reach in
      {{0, 8, 10}, 1, false},      // above (the view is 5.8 m high each way at 10 m)
      {{0, 0, 150}, 1, false},     // past the far plane
      {{0, 0, 150}, 60, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(f.intersectsSphere(c.centre, c.radius), c.visible)
        << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
  }
  // The same view turned round: what was behind is ahead.
  cam.rotation = math::euler(0.0f, 180.0f, 0.0f);
  const Frustum back = Frustum::fromViewProjection(projectionMatrix(cam, 16.0f / 9.0f) * viewMatrix(cam));
  EXPECT_TRUE(back.intersectsSphere({0, 0, -10}, 1));
  EXPECT_FALSE(back.intersectsSphere({0, 0, 10}, 1));
}

// Screen position in -1..1 of a world point.
glm::vec3 project(const CameraView& cam, glm::vec3 p) {
  const glm::vec4 clip = projectionMatrix(cam, 16.0f / 9.0f) * viewMatrix(cam) * glm::vec4(p, 1.0f);
  return glm::vec3(clip) / clip.w;
}

TEST(RenderCamera, LeftHandedViewKeepsXRightYUpZForward) {
  CameraView cam;
  cam.position = {10, 5, -20};
  const glm::vec3 ahead = project(cam, {10, 5, 0});
  EXPECT_NEAR(ahead.x, 0.0f, 1e-5f);
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f);
  EXPECT_GT(ahead.z, -1.0f);
  EXPECT_LT(ahead.z, 1.0f);
  EXPECT_GT(project(cam, {12, 5, 0}).x, 0.0f);  // +x is to the right
  EXPECT_GT(project(cam, {10, 7, 0}).y, 0.0f);  // +y is up
  EXPECT_LT(project(cam, {10, 5, -10}).z, ahead.z);  // nearer is shallower
  // Behind the camera lands outside the depth range (w < 0 flips it past the far plane).
  const glm::vec4 behind = projectionMatrix(cam, 1.0f) * viewMatrix(cam) * glm::vec4(10, 5, -30, 1);
  EXPECT_LT(behind.w, 0.0f);
}

TEST(RenderCamera, YawRightTurnsTheViewRight) {
  CameraView cam;
  cam.rotation = math::euler(0.0f, 90.0f, 0.0f);  // nose to +x
  const glm::vec3 p = project(cam, {10, 0, 0});
  EXPECT_NEAR(p.x, 0.0f, 1e-5f);
  EXPECT_GT(project(cam, {10, 0, -2}).x, 0.0f);  // -z is now on the right
  // Positive pitch tips the nose down: the ground ahead comes to the centre.
  cam.rotation = math::euler(45.0f, 0.0f, 0.0f);
  EXPECT_NEAR(project(cam, {0, -5, 5}).y, 0.0f, 1e-5f);
}

TEST(RenderCamera, ModelMatrixScalesThenRotatesThenMoves) {
  const glm::mat4 m = modelMatrix({1, 2, 3}, math::euler(0.0f, 90.0f, 0.0f), {2, 1, 1});
  const glm::vec4 p = m * glm::vec4(1, 0, 0, 1);  // x scaled to 2, yawed to -z
  EXPECT_NEAR(p.x, 1.0f, 1e-5f);
  EXPECT_NEAR(p.y, 2.0f, 1e-5f);
  EXPECT_NEAR(p.z, 1.0f, 1e-5f);
}

// The sun's square holds the ground under the camera and ahead of it, and a tall caster
// between the camera and the sun; it moves in whole texels, so a camera that moves by a
// fraction of one leaves every fixed point on the same spot of the map or a whole texel off.
TEST(RenderSun, ShadowSquareCoversTheViewAndMovesInWholeTexels) {
  CameraView cam;
  cam.position = {3.3f, 20.0f, -7.1f};
  cam.rotation = math::euler(20.0f, 0.0f, 0.0f);  // looking along +z, tipped down
  const Vec3 light{-0.4f, -0.8f, -0.45f};
  const glm::mat4 sun = sunViewProjection(cam, light, kShadowRadius, kShadowMapSize);
  const auto clip = [&](const glm::mat4& m, Vec3 p) { return glm::vec3(m * glm::vec4(p, 1.0f)); };
  for (const Vec3 p : {Vec3{3.3f, 0.0f, -7.1f}, Vec3{3.3f, 0.0f, 40.0f}, Vec3{3.3f, 60.0f, 20.0f}}) {
    const glm::vec3 c = clip(sun, p);
    EXPECT_LT(std::abs(c.x), 1.0f);
    EXPECT_LT(std::abs(c.y), 1.0f);
    EXPECT_LT(std::abs(c.z), 1.0f);
  }
  // Further along the light is deeper in the map.
  EXPECT_LT(clip(sun, {0, 30, 10}).z, clip(sun, Vec3{0, 30, 10} + light * 10.0f).z);
  CameraView moved = cam;
  moved.position += Vec3{0.013f, 0.0f, 0.021f};
  const glm::mat4 sun2 = sunViewProjection(moved, light, kShadowRadius, kShadowMapSize);
  const float half = static_cast<float>(kShadowMapSize) * 0.5f;
  for (const Vec3 p : {Vec3{0, 0, 0}, Vec3{12.5f, 3.0f, 30.25f}}) {
    const glm::vec2 shift = (glm::vec2(clip(sun2, p)) - glm::vec2(clip(sun, p))) * half;
    EXPECT_NEAR(shift.x, std::round(shift.x), 0.01f);
    EXPECT_NEAR(shift.y, std::round(shift.y), 0.01f);
  }
}

TEST(RenderPng, WritesAndReadsBack) {
  RgbaImage img(7, 3);
  for (size_t i = 0; i < img.pixels.size(); ++i) img.pixels[i] = static_cast<uint8_t>(i * 37 + 11);
  const auto file = std::filesystem::temp_directory_path() / "skybus_png_roundtrip.png";
  std::string error;
  ASSERT_TRUE(writePng(file, img, error)) << error;
  RgbaImage back;
  ASSERT_TRUE(readPng(file, back, error)) << error;
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.height, 3);
  EXPECT_EQ(back.pixels, img.pixels);
  const ImageDifference same = compareImages(img, back, 0);
  EXPECT_EQ(same.maxChannelDelta, 0);
  back.pixels[4] = static_cast<uint8_t>(back.pixels[4] + 20);
  const ImageDifference d = compareImages(img, back, 8);
  EXPECT_EQ(d.maxChannelDelta, 20);
  EXPECT_EQ(d.pixelsOver, 1);
  std::filesystem::remove(file);
}

TEST(RenderPng, DamagedFilesAreRefusedWithALine) {
  const auto file = std::filesystem::temp_directory_path() / "skybus_png_damaged.png";
  RgbaImage img(4, 4);
  std::string error;
  ASSERT_TRUE(writePng(file, img, error));
  std::string bytes;
  {
    std::ifstream f(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(f), {});
  }
  struct Case { const char* what; std::string data; };
  std::string flipped = bytes;
  flipped[40] = static_cast<char>(flipped[40] ^ 0x55);  // inside the image data: checksum fails
  const Case cases[] = {{"not a png", "hello"},
                        {"cut short", bytes.substr(0, bytes.size() / 2)},
                        {"bit flip", flipped}};
  for (const Case& c : cases) {
    {
      std::ofstream f(file, std::ios::binary | std::ios::trunc);
      f << c.data;
    }
    RgbaImage out;
    error.clear();
    EXPECT_FALSE(readPng(file, out, error)) << c.what;
    EXPECT_NE(error.find(file.string()), std::string::npos) << c.what << ": " << error;
  }
  EXPECT_FALSE(readPng(file.string() + ".missing", img, error));
  EXPECT_FALSE(writePng(file, RgbaImage{}, error));
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sky::render
