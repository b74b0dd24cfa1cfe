// The mesh renderer on a tiny fixture scene: a floor, a red box, a lamp, a sphere and a
// capsule in front of a camera, compared with the reference image and probed for what must
// be where.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/mesh_renderer.h"
#include "tests/platform/render/gl_fixture.h"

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

std::string drawScene(const FrameScene& scene, window::GlWindow& win, size_t expectInstances) {
  MeshRenderer r;
  std::string error;
  if (!r.init(error)) return error;
  r.draw(scene, win.drawableWidth(), win.drawableHeight());
  if (r.lastInstanceCount() != expectInstances) {
    return "drew " + std::to_string(r.lastInstanceCount()) + " instances";
  }
  return "";
}

TEST(MeshRender, FixtureSceneMatchesReference) {
  const FrameScene scene = fixtureScene();
  const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
    return drawScene(scene, w, scene.meshes.size());
  });
  ASSERT_TRUE(run.ok) << run.error;
  const RgbaImage& frame = run.frame;
  ASSERT_EQ(frame.width, 320);

  // The left-handed view puts x to the right: the red box sits left of centre, the blue
  // sphere right of it, the sky above and the floor below. The sun is behind them, so the
  // faces seen are lit by the sky alone.
  const uint8_t* box = frame.at(118, 98);
  EXPECT_GT(box[0], 80);
  EXPECT_LT(box[2], 30);
  const uint8_t* sphere = frame.at(197, 93);
  EXPECT_GT(sphere[2], 100);
  EXPECT_LT(sphere[0], 100);
  const uint8_t* lamp = frame.at(159, 82);  // emissive: bright even on its shaded side
  EXPECT_GT(lamp[0], 200);
  EXPECT_GT(lamp[1], 180);
  const uint8_t* sky = frame.at(160, 5);
  EXPECT_GT(sky[2], 180);
  EXPECT_GT(sky[2], sky[0]);
  const uint8_t* floor = frame.at(160, 170);
  EXPECT_GT(floor[1], floor[0] + 40);

  testing::expectMatchesReference(frame, run.renderer, "mesh_fixture");
}

// The sun throws the red box's shadow on the floor towards the camera's left (it comes from
// behind the scene, to the right): that patch is darker than open floor at high quality, and
// the same as open floor at low quality, where there is no shadow map.
TEST(MeshRender, TheBoxShadesTheFloorOnlyAtHighQuality) {
  FrameScene scene = fixtureScene();
  std::vector<RgbaImage> frames;
  for (RenderQuality q : {RenderQuality::High, RenderQuality::Low}) {
    scene.quality = q;
    const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
      MeshRenderer r;
      std::string error;
      if (!r.init(error)) return error;
      r.draw(scene, w.drawableWidth(), w.drawableHeight());
      const size_t casters = q == RenderQuality::High ? 3 : 0;  // all but the floor and the lamp
      if (r.lastCasterCount() != casters) return "cast " + std::to_string(r.lastCasterCount()) + " shadows";
      return std::string();
    });
    ASSERT_TRUE(run.ok) << run.error;
    frames.push_back(run.frame);
  }
  const auto brightness = [](const RgbaImage& f, int x, int y) { return f.at(x, y)[0] + f.at(x, y)[1] + f.at(x, y)[2]; };
  const int shadeX = 96, shadeY = 114, openX = 160, openY = 150;
  EXPECT_LT(brightness(frames[0], shadeX, shadeY) + 60, brightness(frames[0], openX, openY));
  EXPECT_NEAR(brightness(frames[1], shadeX, shadeY), brightness(frames[1], openX, openY), 12);
}

// The references see the light: the fixture with the sun moved, or without the shadow pass,
// is outside the tolerance the reference tests allow.
TEST(MeshRender, ReferenceCatchesAMovedSunAndAMissingShadowPass) {
  FrameScene moved = fixtureScene();
  moved.environment.lightDirection = {0.5f, -0.7f, 0.5f};
  FrameScene flat = fixtureScene();
  flat.quality = RenderQuality::Low;
  for (const FrameScene* scene : {&moved, &flat}) {
    const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
      return drawScene(*scene, w, scene->meshes.size());
    });
    ASSERT_TRUE(run.ok) << run.error;
    const auto file = testing::referenceFile(run.renderer, "mesh_fixture");
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no reference " << file;
    RgbaImage reference;
    std::string error;
    ASSERT_TRUE(readPng(file, reference, error)) << error;
    const ImageDifference d = testing::differenceFromReference(run.frame, reference);
    EXPECT_FALSE(testing::withinReferenceTolerance(d, run.frame))
        << (scene == &moved ? "moved sun" : "no shadow pass") << ": only " << d.pixelsOver << " pixels differ";
  }
}

// Later frames read the shadow map the frame before drew, with the sun's square it was drawn
// for: a still scene drawn again and again, with the camera turned away and back in between
// (another square), looks as the first frame did.
TEST(MeshRender, LaterFramesOfAStillSceneMatchTheReference) {
  const FrameScene scene = fixtureScene();
  FrameScene away = scene;
  away.camera.rotation = math::euler(12.0f, 70.0f, 0.0f);
  const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
    MeshRenderer r;
    std::string error;
    if (!r.init(error)) return error;
    for (const FrameScene* s : {&scene, static_cast<const FrameScene*>(&away), &scene, &scene}) r.draw(*s, w.drawableWidth(), w.drawableHeight());
    return std::string();
  });
  ASSERT_TRUE(run.ok) << run.error;
  testing::expectMatchesReference(run.frame, run.renderer, "mesh_fixture");
}

// Still looks are drawn once into the kept map and each frame copies its square from it: the
// fixture with its casters marked still looks as the plain one does after any history that
// must draw that map again (a still look moved, the camera off where the kept square does not
// reach), and only what moves is drawn into each frame's own map. A ground slab (here behind
// the camera, under the floor) shades nothing and is drawn into no map.
TEST(MeshRender, StillLooksShadeAsMovingOnesWhateverCameBefore) {
  const auto stillFixture = [](Vec3 boxShift) {
    FrameScene s = fixtureScene();
    for (MeshInstance& m : s.meshes) m.still = true;
    s.meshes[1].model = modelMatrix(Vec3{-1.5f, 0.5f, 0} + boxShift, math::identity(), {1, 1, 1});
    return s;
  };
  const FrameScene still = stillFixture({}), boxElsewhere = stillFixture({3.0f, 0, 2.0f});
  FrameScene far = still;
  far.camera.position += Vec3{300.0f, 0, 250.0f};
  FrameScene moving = fixtureScene();
  for (MeshInstance& m : moving.meshes) m.still = &m != &moving.meshes[1];  // the box moves, the rest stands
  moving.meshes.push_back({Shape::Box, modelMatrix({0, -1.01f, -215}, math::identity(), {400, 2, 400}), {0.4f, 0.4f, 0.4f, 1}});
  const std::vector<std::pair<const char*, std::vector<const FrameScene*>>> histories = {
      {"still only", {&still}},
      {"a still look moved", {&boxElsewhere, &still, &still}},
      {"camera beyond the kept square", {&far, &still, &still}},
      {"one mover among still looks", {&still, &moving, &moving}},
  };
  for (const auto& [name, frames] : histories) {
    SCOPED_TRACE(name);
    const size_t movers = frames.back() == &moving ? 1 : 0;
    const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
      MeshRenderer r;
      std::string error;
      if (!r.init(error)) return error;
      for (const FrameScene* s : frames) r.draw(*s, w.drawableWidth(), w.drawableHeight());
      if (r.lastCasterCount() != movers) return "cast " + std::to_string(r.lastCasterCount()) + " shadows";
      return std::string();
    });
    ASSERT_TRUE(run.ok) << run.error;
    testing::expectMatchesReference(run.frame, run.renderer, "mesh_fixture");
  }
}

TEST(MeshRender, InstancesOutOfViewAreSkippedAndChangeNothing) {
  FrameScene scene = fixtureScene();
  const size_t inView = scene.meshes.size();
  const auto add = [&](Vec3 pos, Vec3 scale) {
    scene.meshes.push_back({Shape::Box, modelMatrix(pos, math::identity(), scale), {1, 0, 1, 1}});
  };
  add({0, 2, -12}, {2, 2, 2});    // behind the camera
  add({-40, 2, 5}, {2, 2, 2});    // far off to the left
  add({0, 40, 5}, {2, 2, 2});     // high above the view
  const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
    return drawScene(scene, w, inView);
  });
  ASSERT_TRUE(run.ok) << run.error;
  testing::expectMatchesReference(run.frame, run.renderer, "mesh_fixture");
}

// An inset view drawn over the main one in its own rect: there it shows what its camera sees
// (the red box from straight above); everywhere else the main view is untouched.
TEST(MeshRender, InsetViewDrawsInItsRectOnly) {
  FrameScene scene = fixtureScene();
  InsetView inset;
  inset.camera.position = {-1.5f, 6.0f, 0.0f};
  inset.camera.rotation = math::euler(90.0f, 0.0f, 0.0f);
  inset.camera.fieldOfView = 40.0f;
  inset.x = 220, inset.y = 10, inset.width = 80, inset.height = 60;
  scene.insets.push_back(inset);
  const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
    return drawScene(scene, w, scene.meshes.size());
  });
  ASSERT_TRUE(run.ok) << run.error;
  const uint8_t* top = run.frame.at(260, 40);  // the sky in the main view; the box from above here
  EXPECT_GT(top[0], 110);
  EXPECT_GT(top[0], top[2] + 60);
  const uint8_t* sky = run.frame.at(160, 5);
  EXPECT_GT(sky[2], 180);
  // The main view's blue sphere beside the rect, in the sun's light or the sky's alone.
  const uint8_t* sphere = run.frame.at(197, 93);
  EXPECT_GT(sphere[2], 90);
  EXPECT_GT(sphere[2], sphere[0] + 30);
}

TEST(MeshRender, LooksBeyondTheFogFadeIntoTheHorizon) {
  FrameScene scene;
  scene.environment.fogStart = 10.0f;
  scene.environment.fogEnd = 20.0f;
  // A wall far past the fog's end and a near one of the same colour.
  scene.meshes.push_back({Shape::Box, modelMatrix({-30, 0, 60}, math::identity(), {60, 40, 1}), {0.9f, 0.1f, 0.1f, 1}});
  scene.meshes.push_back({Shape::Box, modelMatrix({0.6f, 0, 5}, math::identity(), {1, 1, 1}), {0.9f, 0.1f, 0.1f, 1}});
  const auto run = testing::renderInChild(64, 64, [&](window::GlWindow& w) { return drawScene(scene, w, 2); });
  ASSERT_TRUE(run.ok) << run.error;
  const Color h = scene.environment.fogColor;
  const uint8_t* far = run.frame.at(12, 32);
  EXPECT_NEAR(far[0], h.r * 255.0f, 3.0f);
  EXPECT_NEAR(far[2], h.b * 255.0f, 3.0f);
  const uint8_t* near = run.frame.at(40, 32);  // its face is away from the sun, but red
  EXPECT_GT(near[0], 70);
  EXPECT_LT(near[2], 60);
}

// A see-through look (a rotor's blur) blends over the solid box behind it and over the sky by
// its alpha, leaves the framebuffer opaque, and throws no shadow.
TEST(MeshRender, SeeThroughLookBlendsOverBoxAndSkyAndCastsNoShadow) {
  const FrameScene clear = fixtureScene();
  // A wide white slab in front of the red box, reaching up into the sky: see-through, and solid.
  const auto withSlab = [](float alpha) {
    FrameScene s = fixtureScene();
    s.meshes.push_back({Shape::Box, modelMatrix({-1.5f, 1.5f, -1.5f}, math::identity(), {1.6f, 3.0f, 0.1f}),
                        {1.0f, 1.0f, 1.0f, alpha}});
    return s;
  };
  const FrameScene veiled = withSlab(0.4f), solid = withSlab(1.0f);
  std::vector<RgbaImage> frames;
  for (const FrameScene* scene : {&clear, &veiled, &solid}) {
    const size_t casters = scene == &solid ? 4 : 3;
    const auto run = testing::renderInChild(320, 180, [&](window::GlWindow& w) {
      MeshRenderer r;
      std::string error;
      if (!r.init(error)) return error;
      r.draw(*scene, w.drawableWidth(), w.drawableHeight());
      if (r.lastCasterCount() != casters) return "cast " + std::to_string(r.lastCasterCount()) + " shadows";
      return std::string();
    });
    ASSERT_TRUE(run.ok) << run.error;
    frames.push_back(run.frame);
  }
  // Over the box and over the sky, the veiled pixel lies 40 % of the way from what is behind
  // to the solid slab, in every channel where the two differ.
  for (const auto& [x, y] : {std::pair{118, 98}, std::pair{118, 30}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    int differing = 0;
    for (int c = 0; c < 3; ++c) {
      const float behind = frames[0].at(x, y)[c], front = frames[2].at(x, y)[c], mixed = frames[1].at(x, y)[c];
      if (std::fabs(front - behind) < 20.0f) continue;
      ++differing;
      EXPECT_NEAR((mixed - behind) / (front - behind), 0.4f, 0.12f) << "channel " << c;
    }
    EXPECT_GT(differing, 0);
    EXPECT_EQ(frames[1].at(x, y)[3], 255);
  }
}

TEST(MeshRender, EmptySceneDrawsOnlySky) {
  FrameScene scene;
  scene.camera.rotation = math::euler(-80.0f, 0.0f, 0.0f);  // looking almost straight up
  const auto run = testing::renderInChild(64, 64, [&](window::GlWindow& w) { return drawScene(scene, w, 0); });
  ASSERT_TRUE(run.ok) << run.error;
  const uint8_t* c = run.frame.at(32, 32);
  EXPECT_NEAR(c[2], scene.environment.skyTop.b * 255.0f, 25.0f);
  EXPECT_LT(c[0], 130);
}

}  // namespace
}  // namespace sky::render
