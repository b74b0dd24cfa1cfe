// The mesh renderer on a tiny fixture scene: a floor, a red box, a lamp and a sphere in front
// of a camera, compared with the reference image and probed for what must be where.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include "platform/render/mesh_renderer.h"
#include "tests/render/gl_fixture.h"

namespace sky::render {
namespace {

FrameScene fixtureScene() {
  FrameScene s;
  s.camera.position = {0.0f, 2.0f, -6.0f};
  s.camera.rotation = math::euler(12.0f, 0.0f, 0.0f);  // tipped down towards the floor
  s.camera.fieldOfView = 60.0f;
  auto add = [&](Shape shape, Vec3 pos, Vec3 scale, Color c, Color e = {0, 0, 0, 1}) {
    s.meshes.push_back({shape, modelMatrix(pos, math::identity(), scale), c, e});
  };
  add(Shape::Plane, {0, 0, 0}, {2, 1, 2}, {0.3f, 0.6f, 0.3f, 1});
  add(Shape::Box, {-1.5f, 0.5f, 0}, {1, 1, 1}, {0.9f, 0.1f, 0.1f, 1});  // left of centre
  add(Shape::Sphere, {1.5f, 0.6f, 0}, {1.2f, 1.2f, 1.2f}, {0.2f, 0.3f, 0.9f, 1});
  add(Shape::Cylinder, {0, 0.5f, 3}, {0.4f, 0.5f, 0.4f}, {0.1f, 0.1f, 0.1f, 1}, {1, 0.9f, 0.2f, 1});
  add(Shape::Capsule, {3.5f, 1.0f, 4}, {0.8f, 1.0f, 0.8f}, {0.9f, 0.9f, 0.9f, 1});
  return s;
}

TEST(MeshRender, FixtureSceneMatchesReference) {
  std::string error;
  auto win = testing::openTestWindow(320, 180, error);
  ASSERT_NE(win, nullptr) << error;
  MeshRenderer r;
  ASSERT_TRUE(r.init(error)) << error;
  r.draw(fixtureScene(), win->drawableWidth(), win->drawableHeight());
  EXPECT_EQ(r.lastInstanceCount(), 5u);
  const RgbaImage frame = win->capture();
  ASSERT_EQ(frame.width, 320);

  // The left-handed view puts x to the right: the red box sits left of centre, the blue
  // sphere right of it, the sky above and the floor below.
  const uint8_t* box = frame.at(100, 120);
  EXPECT_GT(box[0], 120);
  EXPECT_LT(box[2], 80);
  const uint8_t* sphere = frame.at(220, 115);
  EXPECT_GT(sphere[2], 120);
  EXPECT_LT(sphere[0], 100);
  const uint8_t* sky = frame.at(160, 5);
  EXPECT_GT(sky[2], 180);
  const uint8_t* floor = frame.at(160, 175);
  EXPECT_GT(floor[1], floor[0]);

  testing::expectMatchesReference(frame, win->rendererName(), "mesh_fixture");
}

TEST(MeshRender, EmptySceneDrawsOnlySky) {
  std::string error;
  auto win = testing::openTestWindow(64, 64, error);
  ASSERT_NE(win, nullptr) << error;
  MeshRenderer r;
  ASSERT_TRUE(r.init(error)) << error;
  FrameScene s;
  s.camera.rotation = math::euler(-80.0f, 0.0f, 0.0f);  // looking almost straight up
  r.draw(s, 64, 64);
  EXPECT_EQ(r.lastInstanceCount(), 0u);
  const RgbaImage frame = win->capture();
  const uint8_t* c = frame.at(32, 32);
  EXPECT_NEAR(c[2], s.environment.skyTop.b * 255.0f, 25.0f);
  EXPECT_LT(c[0], 130);
}

}  // namespace
}  // namespace sky::render
