// The drawn camera under the follow rig: it takes the view point's pitch, and a building
// between the bus and the rig pulls it in along its view line while the rig keeps its pose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "game/flight/camera_controller.h"
#include "game/flight/chase_view.h"
#include "game/flight/follow_target_camera.h"
#include "game/mission/checkparking.h"
#include "platform/anim/crash_burst.h"
#include "platform/anim/particle_effect.h"
#include "platform/core/contact.h"
#include "platform/core/engine.h"
#include "platform/look/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

using namespace sky;

namespace {

constexpr float kViewHeight = 8.0f;
constexpr float kViewBack = 16.0f;

struct ChaseScene {
  ChaseScene() : engine(config()) {
    world = &PhysicsWorld::of(engine);
    bus = engine.scene().create("Bus");
    bus->setLocalPosition(Vec3{0.0f, 2.0f, 0.0f});
    auto* body = bus->addComponent<RigidBody>();
    body->setUseGravity(false);
    bus->addComponent<BoxCollider>()->setSize(Vec3{2.5f, 3.0f, 9.0f});
    SceneObject* campos = engine.scene().create("campos", bus);
    view0 = engine.scene().create("view", campos);
    view0->setLocalPosition(Vec3{0.0f, kViewHeight, -kViewBack});
    view0->setLocalEulerAngles(Vec3{22.0f, 0.0f, 0.0f});
    rigObj = engine.scene().create("CameraRig");
    rig = rigObj->addComponent<FollowTargetCamera>();
    drawn = engine.scene().create("View", rigObj);
    drawn->addComponent<Camera>();
    chase = drawn->addComponent<ChaseView>();
    chase->rig = refTo(rig);
    auto* controller = engine.scene().create("CameraController")->addComponent<CameraController>();
    controller->smooth = refTo(rig);
    controller->SetDefaultCam(bus);
  }
  static EngineConfig config() {
    EngineConfig c;
    c.frameDt = 0.02f;
    c.fixedDt = 0.02f;
    return c;
  }
  // A static wall tagged "building" across the line behind the bus, its near face at z.
  SceneObject* box(Vec3 centre, Vec3 size, const char* tag) {
    SceneObject* w = engine.scene().create("Box");
    w->setTag(tag);
    w->setLocalPosition(centre);
    w->addComponent<BoxCollider>()->setSize(size);
    return w;
  }
  SceneObject* wallAt(float nearFaceZ, float x = 0.0f, const char* tag = "building") {
    return box(Vec3{x, 5.0f, nearFaceZ - 1.0f}, Vec3{6.0f, 10.0f, 2.0f}, tag);
  }
  Engine engine;
  PhysicsWorld* world = nullptr;
  SceneObject* bus = nullptr;
  SceneObject* view0 = nullptr;
  SceneObject* rigObj = nullptr;
  FollowTargetCamera* rig = nullptr;
  SceneObject* drawn = nullptr;
  ChaseView* chase = nullptr;
};

// How far the drawn camera sits from the line bus -> rig.
float offLine(const ChaseScene& s) {
  const Vec3 line = s.rigObj->position() - s.bus->position();
  const Vec3 toCam = s.drawn->position() - s.bus->position();
  return math::length(glm::cross(line, toCam)) / math::length(line);
}

}  // namespace

TEST(ChaseView, TakesTheViewPointsPitchWhileTheRigStaysLevel) {
  ChaseScene s;
  s.engine.runFrames(300);
  EXPECT_NEAR(s.chase->pitch(), 22.0f, 0.01f);
  EXPECT_NEAR(s.drawn->eulerAngles().x, 22.0f, 0.01f);
  EXPECT_NEAR(s.rigObj->up().y, 1.0f, 1e-4f);  // the rig itself is level
  // The bus banks and pitches: the pitch is the view point's own, relative to its bus.
  s.bus->setLocalEulerAngles(Vec3{10.0f, 90.0f, 0.0f});
  EXPECT_NEAR(ChaseView::authoredPitch(*s.view0), 22.0f, 0.01f);
}

TEST(ChaseView, ABuildingBetweenBusAndRigPullsOnlyTheDrawnCameraIn) {
  ChaseScene s;
  s.wallAt(-9.0f);  // near face 9 m behind the bus centre, the rig 16 m behind
  s.engine.runFrames(300);
  // The rig settles exactly on its view point, as without the wall.
  EXPECT_NEAR(math::length(s.rigObj->position() - s.view0->position()), 0.0f, 1e-3f);
  EXPECT_NEAR(s.rigObj->up().y, 1.0f, 1e-4f);
  // The drawn camera: in front of the wall, on the view line, looking the same way.
  EXPECT_TRUE(s.chase->pulledIn());
  EXPECT_GT(s.drawn->position().z, -9.0f);
  EXPECT_LT(offLine(s), 1e-3f);
  const float along = math::length(s.drawn->position() - s.bus->position());
  const float wallAlong = 9.0f * math::length(s.view0->position() - s.bus->position()) / kViewBack;
  EXPECT_NEAR(along, wallAlong - s.chase->WallGap, 0.05f);
}

TEST(ChaseView, StaysOnTheRigWhenNothingIsInTheWay) {
  struct Case {
    const char* what;
    float nearFaceZ;
    float x;
    const char* tag;
  };
  const Case cases[] = {
      {"a building off to the side", -9.0f, 12.0f, "building"},
      {"a building behind the rig", -20.0f, 0.0f, "building"},
      {"something that is not a building", -9.0f, 0.0f, "trafic"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ChaseScene s;
    s.wallAt(c.nearFaceZ, c.x, c.tag);
    s.engine.runFrames(300);
    EXPECT_FALSE(s.chase->pulledIn());
    EXPECT_NEAR(math::length(s.drawn->localPosition()), 0.0f, 1e-6f);
  }
}

TEST(ChaseView, SeesABuildingBehindANearerCollider) {
  ChaseScene s;
  s.box(Vec3{0.0f, 4.5f, -5.0f}, Vec3{2.0f, 2.0f, 2.0f}, "trafic");  // on the line, nearer
  s.wallAt(-10.0f);
  s.engine.runFrames(300);
  EXPECT_TRUE(s.chase->pulledIn());
  EXPECT_GT(s.drawn->position().z, -10.0f);
  EXPECT_LT(s.drawn->position().z, -9.0f);
}

TEST(ChaseView, EasesBackOutOnceTheWayIsClear) {
  ChaseScene s;
  SceneObject* wall = s.wallAt(-9.0f);
  s.engine.runFrames(300);
  ASSERT_TRUE(s.chase->pulledIn());
  wall->destroy();
  s.engine.runFrames(1);
  EXPECT_TRUE(s.chase->pulledIn());  // no jump in one frame
  s.engine.runFrames(200);
  EXPECT_FALSE(s.chase->pulledIn());
  EXPECT_NEAR(math::length(s.drawn->position() - s.rigObj->position()), 0.0f, 1e-4f);
}

// A crash into a building: the drawn camera shakes for half a second and settles back where it
// would have stood, while the rig follows exactly as it does without a crash; sparks and smoke
// start at the point of impact and are gone within a second.
TEST(ChaseView, ACrashShakesOnlyTheDrawnCameraAndBurstsAtTheImpact) {
  ChaseScene crashed, calm;
  for (ChaseScene* s : {&crashed, &calm}) {
    s->bus->addComponent<checkparking>();
    s->engine.runFrames(100);
  }
  SceneObject* wall = crashed.wallAt(-30.0f, 20.0f);
  Collision hit;
  hit.object = wall;
  hit.point = Vec3{1.0f, 3.0f, 4.5f};
  hit.normal = Vec3{0.0f, 0.0f, 1.0f};
  crashed.bus->getComponent<checkparking>()->onContactBegin(hit);
  EXPECT_TRUE(crashed.chase->shaking());

  SceneObject* burst = crashed.engine.scene().find("CrashBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_NEAR(math::length(burst->position() - hit.point), 0.0f, 1e-4f);
  auto* sparks = burst->findChild("Sparks")->getComponent<ParticleEffect>();
  auto* smoke = burst->findChild("Smoke")->getComponent<ParticleEffect>();
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_TRUE(smoke->isPlaying());

  float largest = 0.0f;
  for (int i = 0; i < 30; ++i) {  // 0.6 s
    crashed.engine.runFrames(1);
    calm.engine.runFrames(1);
    EXPECT_NEAR(math::length(crashed.rigObj->position() - calm.rigObj->position()), 0.0f, 1e-5f) << i;
    largest = std::max(largest, math::length(crashed.drawn->position() - calm.drawn->position()));
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_FALSE(crashed.chase->shaking());
  EXPECT_NEAR(math::length(crashed.drawn->position() - calm.drawn->position()), 0.0f, 1e-4f);
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_FALSE(smoke->isPlaying());
  crashed.engine.runFrames(25);
  EXPECT_EQ(crashed.engine.scene().find("CrashBurst"), nullptr);
}

// The crash offer stops the game's clock: the shake still plays out and ends.
TEST(ChaseView, AShakeEndsWhileGameTimeIsStopped) {
  ChaseScene s;
  s.engine.runFrames(100);
  const Vec3 before = s.drawn->localPosition();
  s.engine.time().setTimeScale(0.0f);
  s.chase->Shake();
  s.engine.runFrames(3);
  EXPECT_GT(math::length(s.drawn->localPosition() - before), 1e-3f);
  s.engine.runFrames(30);
  EXPECT_FALSE(s.chase->shaking());
  EXPECT_NEAR(math::length(s.drawn->localPosition() - before), 0.0f, 1e-4f);
}
