// The city's dressing: the merged mesh the renderer builds from the street grid and the
// facades (faces turned the way they face, chunks that hold their pieces, crowns inside the
// collider, some windows lit), and how the renderer draws it (culled by chunk, detail at high
// quality only, its solids throwing the sun's shadow).
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/look/city_dressing.h"
#include "platform/look/mesh_look.h"
#include "platform/render/city_build.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scene_collector.h"
#include "tests/platform/render/gl_fixture.h"

namespace sky::render {
namespace {

std::vector<FacadeInfo> oneOfEachKind() {
  std::vector<FacadeInfo> out;
  const char* kinds[] = {"tower", "block", "shop", "house", "school"};
  const float crowns[] = {4.0f, 2.5f, 1.0f, 3.0f, 3.0f};
  for (int i = 0; i < 5; ++i) {
    FacadeInfo f;
    f.kind = kinds[i];
    f.crown = crowns[i];
    f.seed = static_cast<uint32_t>(100 + i);
    f.size = {17.0f, 9.0f + 3.0f * static_cast<float>(i), 17.0f};
    // Corner buildings of the blocks round the origin, as the level places them.
    f.centre = {-100.5f + 60.0f * static_cast<float>(i % 3), f.size.y * 0.5f, 19.5f + 60.0f * static_cast<float>(i / 3)};
    f.colour = rgb(0xe8c99b);
    out.push_back(f);
  }
  return out;
}

TEST(CityDressing, EveryFaceTurnsTowardsItsNormalAndEveryChunkHoldsItsPieces) {
  const CityMesh mesh = buildCity(CityPlan{}, oneOfEachKind());
  ASSERT_FALSE(mesh.chunks.empty());
  ASSERT_EQ(mesh.indices.size() % 3, 0u);
  size_t covered = 0;
  for (const CityChunk& c : mesh.chunks) {
    ASSERT_LE(size_t{c.firstIndex} + c.indexCount, mesh.indices.size());
    EXPECT_EQ(c.firstIndex, covered) << "chunks run one after the other";
    covered = size_t{c.firstIndex} + c.indexCount;
    for (uint32_t k = c.firstIndex; k < c.firstIndex + c.indexCount; ++k) {
      const CityVertex& v = mesh.vertices.at(mesh.indices[k]);
      EXPECT_LE(glm::length(glm::vec3(v.px, v.py, v.pz) - c.centre), c.radius + 1e-3f);
    }
  }
  EXPECT_EQ(covered, mesh.indices.size());
  // Our front faces turn clockwise seen from outside: (b - a) x (c - a) along the normal.
  size_t wrong = 0;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const CityVertex &a = mesh.vertices[mesh.indices[t]], &b = mesh.vertices[mesh.indices[t + 1]],
                     &c = mesh.vertices[mesh.indices[t + 2]];
    const glm::vec3 pa(a.px, a.py, a.pz), pb(b.px, b.py, b.pz), pc(c.px, c.py, c.pz);
    if (glm::dot(glm::cross(pb - pa, pc - pa), glm::vec3(a.nx, a.ny, a.nz)) <= 0.0f) ++wrong;
  }
  EXPECT_EQ(wrong, 0u);
  EXPECT_TRUE(std::any_of(mesh.chunks.begin(), mesh.chunks.end(), [](const CityChunk& c) { return c.detail; }));
  EXPECT_TRUE(std::any_of(mesh.chunks.begin(), mesh.chunks.end(), [](const CityChunk& c) { return c.casts; }));
}

TEST(CityDressing, TheSameInputDressesTheSameAndAnotherSeedMovesTheProps) {
  const CityMesh a = buildCity(CityPlan{}, oneOfEachKind());
  const CityMesh b = buildCity(CityPlan{}, oneOfEachKind());
  ASSERT_EQ(a.vertices.size(), b.vertices.size());
  EXPECT_TRUE(std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), [](const CityVertex& x, const CityVertex& y) {
    return x.px == y.px && x.py == y.py && x.pz == y.pz && x.r == y.r && x.glow == y.glow;
  }));
  CityPlan other;
  other.seed = 2;
  const CityMesh c = buildCity(other, oneOfEachKind());
  const bool same = c.vertices.size() == a.vertices.size() &&
                    std::equal(a.vertices.begin(), a.vertices.end(), c.vertices.begin(),
                               [](const CityVertex& x, const CityVertex& y) { return x.px == y.px && x.pz == y.pz; });
  EXPECT_FALSE(same);
}

// Each kind's crown stays inside its collider: over the footprint (a house's eaves a little
// past it) and no higher than the body's top plus the crown; and it reaches up to fill it.
TEST(CityDressing, CrownsStayInsideTheColliderOfEachKind) {
  for (const FacadeInfo& f : oneOfEachKind()) {
    CityMesh mesh;
    {
      CityMeshBuilder b(mesh);
      addFacadeCrown(b, f, f.centre + glm::vec3(5.0f, 0.0f, 5.0f), false);
      addFacadeCrown(b, f, f.centre + glm::vec3(5.0f, 0.0f, 5.0f), true);
    }
    ASSERT_FALSE(mesh.vertices.empty()) << f.kind;
    const float top = f.centre.y + f.size.y * 0.5f;
    float highest = -1e9f, lowest = 1e9f;
    for (const CityVertex& v : mesh.vertices) {
      highest = std::max(highest, v.py);
      // The school's name board hangs on the wall below; every other piece stands on the roof.
      if (v.py > top - 0.01f) lowest = std::min(lowest, v.py);
      if (v.py <= top - 0.01f) continue;
      EXPECT_LE(std::abs(v.px - f.centre.x), f.size.x * 0.5f + 0.31f) << f.kind;
      EXPECT_LE(std::abs(v.pz - f.centre.z), f.size.z * 0.5f + 0.31f) << f.kind;
    }
    EXPECT_LE(highest, top + f.crown + 1e-3f) << f.kind;
    EXPECT_GE(highest, top + f.crown * 0.5f) << f.kind;
    EXPECT_GE(lowest, top - 1e-3f) << f.kind;
  }
}

TEST(CityDressing, SomeWindowsAreLitAndMostAreNot) {
  size_t lit = 0, glass = 0;
  for (const FacadeInfo& f : oneOfEachKind()) {
    CityMesh mesh;
    {
      CityMeshBuilder b(mesh);
      addFacadeWalls(b, f, f.centre, true);
    }
    for (size_t v = 0; v < mesh.vertices.size(); v += 4) {
      const CityVertex& w = mesh.vertices[v];
      if (w.glow >= 0.5f) ++lit;
      else if (std::abs(w.b - rgb(0x6d8fb0).b) < 1e-3f) ++glass;
    }
  }
  EXPECT_GT(lit, 0u);
  EXPECT_GT(glass, lit * 3);
}

// The collector builds the dressing from the scene once, keeps it while the same dressing is
// live, builds again for a new one (as after a scene load) and draws none without one; a
// building's windows stand on its body look, wherever the body is.
TEST(CityDressing, TheCollectorBuildsFromTheSceneOnceForEachDressing) {
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* dressing = scene.create("CityDressing");
  dressing->addComponent<CityDressing>()->lines = 1;
  SceneObject* body = scene.create("Body");
  body->setPosition({300.0f, 6.0f, 0.0f});  // outside every block, so it has chunks of its own
  body->addComponent<MeshLook>()->size = {10.0f, 12.0f, 10.0f};
  body->addComponent<Facade>()->kind = "block";

  SceneCollector collector;
  FrameScene frame;
  collector.collect(scene, 0.016f, frame);
  ASSERT_NE(frame.city, nullptr);
  const CityMesh* first = frame.city.get();
  const auto onTheBody = [&](const CityMesh& m) {
    return std::any_of(m.vertices.begin(), m.vertices.end(), [](const CityVertex& v) {
      return std::abs(v.pz + 5.03f) < 1e-3f && std::abs(v.px - 300.0f) < 5.0f && v.py > 0.5f && v.py < 12.0f;
    });
  };
  EXPECT_TRUE(onTheBody(*first)) << "windows on the body's near face";
  collector.collect(scene, 0.016f, frame);
  EXPECT_EQ(frame.city.get(), first);

  dressing->setActive(false);
  collector.collect(scene, 0.016f, frame);
  EXPECT_EQ(frame.city, nullptr);

  scene.create("CityDressing")->addComponent<CityDressing>()->lines = 1;
  body->setPosition({300.0f, 6.0f, 40.0f});
  collector.collect(scene, 0.016f, frame);
  ASSERT_NE(frame.city, nullptr);
  EXPECT_FALSE(onTheBody(*frame.city)) << "the new dressing is built from where the body is now";
}

// A building's body and what sits on it stand still for the sun's kept map; a look elsewhere,
// even one that stands where it is, is not known to and stays a mover.
TEST(CityDressing, TheCollectorMarksBuildingsAndWhatSitsOnThemStill) {
  Engine engine;
  Scene& scene = engine.scene();
  SceneObject* body = scene.create("Body");
  body->addComponent<MeshLook>();
  body->addComponent<Facade>()->kind = "block";
  scene.create("Roof", body)->addComponent<MeshLook>();
  scene.create("Car")->addComponent<MeshLook>();
  SceneCollector collector;
  FrameScene frame;
  collector.collect(scene, 0.016f, frame);
  ASSERT_EQ(frame.meshes.size(), 3u);
  EXPECT_EQ(std::count_if(frame.meshes.begin(), frame.meshes.end(), [](const MeshInstance& m) { return m.still; }), 2);
  EXPECT_FALSE(frame.meshes.back().still) << "the car";
}

// A floor and three boxes in the dressing: one casting next to the camera's view, a detail
// one, and one behind the camera.
FrameScene cityScene(RenderQuality quality) {
  FrameScene s;
  s.camera.position = {0.0f, 2.0f, -6.0f};
  s.camera.rotation = math::euler(12.0f, 0.0f, 0.0f);
  s.quality = quality;
  auto mesh = std::make_shared<CityMesh>();
  {
    CityMeshBuilder b(*mesh);
    b.beginChunk(false, false);
    b.quad({-10, 0, -10}, {-10, 0, 10}, {10, 0, 10}, {10, 0, -10}, {0, 1, 0}, {0.3f, 0.6f, 0.3f});
    b.beginChunk(true, false);
    b.box({-1.5f, 0.5f, 0.0f}, {1, 1, 1}, {0.9f, 0.1f, 0.1f});
    b.beginChunk(true, true);
    b.box({1.5f, 0.6f, 0.0f}, {1.2f, 1.2f, 1.2f}, {0.2f, 0.3f, 0.9f});
    b.beginChunk(true, false);
    b.box({0.0f, 2.0f, -14.0f}, {2, 2, 2}, {1, 0, 1});
  }
  s.city = mesh;
  return s;
}

TEST(CityDressing, DrawsChunksInViewDetailOnlyAtHighQualityAndItsSolidsShade) {
  std::vector<RgbaImage> frames;
  for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
    const FrameScene scene = cityScene(q);
    const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
      MeshRenderer r;
      std::string error;
      if (!r.init(error)) return error;
      r.draw(scene, w.drawableWidth(), w.drawableHeight());
      const size_t chunks = q == RenderQuality::High ? 3 : 2;  // never the box behind the camera
      if (r.lastCityChunks() != chunks) return "drew " + std::to_string(r.lastCityChunks()) + " chunks";
      return std::string();
    });
    ASSERT_TRUE(run.ok) << run.error;
    frames.push_back(run.frame);
  }
  const RgbaImage& high = frames[0];
  const RgbaImage& low = frames[1];
  // The red box and, at high quality only, the blue one, where the fixture scene has them.
  EXPECT_GT(high.at(118, 98)[0], 80);
  EXPECT_LT(high.at(118, 98)[2], 30);
  EXPECT_GT(high.at(197, 93)[2], 100);
  EXPECT_GT(low.at(197, 93)[1], low.at(197, 93)[2]) << "the floor shows where the detail box stands";
  const auto brightness = [](const RgbaImage& f, int x, int y) { return f.at(x, y)[0] + f.at(x, y)[1] + f.at(x, y)[2]; };
  EXPECT_LT(brightness(high, 96, 114) + 60, brightness(high, 160, 150)) << "the red box's shadow";
  EXPECT_NEAR(brightness(low, 96, 114), brightness(low, 160, 150), 12);
}

}  // namespace
}  // namespace sky::render
