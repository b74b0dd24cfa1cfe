// The buses' view points as the player sees them: the default chase view frames the bus in
// the middle of the screen with the ground below and ahead of it in view, at a phone's and a
// desktop's widths, and the cockpit camera sits ahead of the windscreen, clear of the bus.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/data/scene_loader.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"
#include "platform/physics/collider.h"
#include "tests/e2e/level_game.h"

using namespace sky;

namespace {

constexpr int kBuses = 6;

struct Ndc {
  float x = 0.0f, y = 0.0f;
  bool ahead = false;
};

// Where a world point lands on the screen of a camera: -1..1 across each axis.
Ndc project(const Camera& cam, Vec3 world, float aspect) {
  const SceneObject& o = cam.object();
  const Vec3 local = glm::inverse(o.rotation()) * (world - o.position());
  const float t = std::tan(cam.fov * 0.5f * 3.14159265f / 180.0f);
  Ndc n;
  n.ahead = local.z > cam.nearClip;
  if (!n.ahead) return n;
  n.x = local.x / (local.z * t * aspect);
  n.y = local.y / (local.z * t);
  return n;
}

// Inside the box of a mesh or collider of the given size about `centre` in obj's frame.
bool inside(const SceneObject& obj, Vec3 centre, Vec3 size, Vec3 world) {
  const Vec3 p = obj.inverseTransformPoint(world) - centre;
  return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f &&
         std::abs(p.z) <= size.z * 0.5f;
}

void insideAnyPart(const SceneObject& o, Vec3 world, std::string& found) {
  if (const auto* look = o.getComponent<MeshLook>(); look != nullptr && o.active()) {
    if (inside(o, Vec3{0.0f}, look->size, world)) found += o.name() + " ";
  }
  if (const auto* box = o.getComponent<BoxCollider>()) {
    if (inside(o, box->center(), box->size(), world)) found += o.name() + "(collider) ";
  }
  for (const auto& c : o.children()) insideAnyPart(*c, world, found);
}

class DefaultView : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(DefaultView, FramesTheBusAtRestInTheMiddleThirdWithTheGroundInView) {
  const int bus = GetParam();
  test::LevelGame g;
  g.store->setInt("levelno", 1);
  g.store->setInt("vehicle", bus);
  ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  g.engine->runSeconds(3.0);  // the rig eases from its start onto view point 0
  SceneObject* player = g.engine->scene().findWithTag("Player");
  ASSERT_NE(player, nullptr);
  ASSERT_EQ(player->name(), "bus" + std::to_string(bus));
  const Camera* cam = activeCamera(g.engine->scene());
  ASSERT_NE(cam, nullptr);
  const BoxCollider* hull = player->getComponent<BoxCollider>();
  ASSERT_NE(hull, nullptr);
  const Vec3 under =
      player->transformPoint(hull->center() - Vec3{0.0f, hull->size().y * 0.5f, 0.0f});
  const Vec3 ahead = under + player->forward() * 25.0f;
  for (const float aspect : {16.0f / 9.0f, 21.0f / 9.0f}) {
    SCOPED_TRACE("aspect " + std::to_string(aspect));
    const Ndc centre = project(*cam, player->position(), aspect);
    ASSERT_TRUE(centre.ahead);
    EXPECT_LT(std::abs(centre.x), 1.0f / 3.0f);
    EXPECT_LT(std::abs(centre.y), 1.0f / 3.0f);
    // The pad under the bus and the ground ahead of it are on screen.
    for (const Vec3& p : {under, ahead}) {
      const Ndc n = project(*cam, p, aspect);
      ASSERT_TRUE(n.ahead);
      EXPECT_GT(n.y, -0.95f);
      EXPECT_LT(n.y, 0.95f);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryBus, DefaultView, ::testing::Range(0, kBuses));

TEST(CockpitView, LooksOutAheadOfTheWindscreenClearOfTheBus) {
  app::registerAllTypes();
  const SceneLoader loader(std::string(SKYBUS_SOURCE_DIR) + "/assets");
  for (int i = 0; i < kBuses; ++i) {
    SCOPED_TRACE("bus " + std::to_string(i));
    std::shared_ptr<SceneObject> bus;
    std::string err;
    ASSERT_TRUE(loader.loadTemplate("bus" + std::to_string(i), bus, err)) << err;
    // The body is built as the bus comes into a scene.
    AssemblyConfig config = AssemblyConfig::bare();
    config.physics = true;
    AssembledEngine built = assembleEngine(config);
    Engine& engine = *built;
    engine.scene().add(bus);
    const SceneObject* glass = bus->findPath("Shell/Windscreen");
    ASSERT_NE(glass, nullptr);
    const SceneObject* cockpit = bus->findChild("campos")->child(1);
    const Camera* cam = cockpit->getComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    const float glassFront =
        glass->localPosition().z + glass->getComponent<MeshLook>()->size.z * 0.5f;
    EXPECT_GT(cockpit->localPosition().z, glassFront);
    EXPECT_GT(cockpit->forward().z, 0.9f);  // looking out forwards
    // Neither the eye nor the near plane's corners are inside any part of the bus.
    const float t = std::tan(cam->fov * 0.5f * 3.14159265f / 180.0f) * cam->nearClip;
    const float w = t * 21.0f / 9.0f;
    for (const Vec3 corner : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{-w, -t, cam->nearClip},
                              Vec3{w, -t, cam->nearClip}, Vec3{-w, t, cam->nearClip},
                              Vec3{w, t, cam->nearClip}}) {
      std::string found;
      insideAnyPart(*bus, cockpit->transformPoint(corner), found);
      EXPECT_EQ(found, "") << "near-plane point " << corner.x << "," << corner.y << "," << corner.z;
    }
  }
}
