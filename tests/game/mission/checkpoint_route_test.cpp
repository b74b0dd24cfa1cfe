// The checkpoint route with real physics triggers: zones shown one at a time, the arrow pointing
// at the zone to reach, any collider advancing the route, and an empty route leaving the scene
// as it was placed.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/mission/checkpoint.h"
#include "game/mission/checkpoint_controller.h"
#include "game/mission/look_at_target_controller.h"
#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/game/game_fixture.h"

namespace sky {

namespace {

struct Route {
  GameFixture f;
  std::vector<SceneObject*> zones;
  SceneObject* arrow = nullptr;
  LookAtTargetController* look = nullptr;
  CheckpointController* controller = nullptr;

  // Zones at `places` in route order (left out of the list with `listed` false), an arrow at
  // the origin, and the controller that runs them.
  explicit Route(const std::vector<Vec3>& places, bool listed = true) {
    Scene& s = f.engine->scene();
    arrow = s.create("Arrow");
    look = arrow->addComponent<LookAtTargetController>();
    look->smooth = false;
    controller = s.create("CheckpointController")->addComponent<CheckpointController>();
    controller->Arrow = refTo(look);
    for (size_t i = 0; i < places.size(); ++i) {
      SceneObject* z = s.create("Zone" + std::to_string(i));
      z->setLocalPosition(places[i]);
      auto* box = z->addComponent<BoxCollider>();
      box->setSize(Vec3{4.0f, 4.0f, 4.0f});
      box->setIsTrigger(true);
      auto* cp = z->addComponent<Checkpoint>();
      if (listed) controller->CheckpointsList.push_back(refTo(cp));
      zones.push_back(z);
    }
  }

  // A solid box with a kinematic body, tagged as no bus would be.
  SceneObject* kinematicBox(Vec3 at) {
    SceneObject* o = f.engine->scene().create("Crate");
    o->setTag("traffic");
    o->setLocalPosition(at);
    o->addComponent<BoxCollider>()->setSize(Vec3{1.0f, 1.0f, 1.0f});
    auto* body = o->addComponent<RigidBody>();
    body->setIsKinematic(true);
    body->setUseGravity(false);
    return o;
  }

  size_t activations() const {
    size_t n = 0;
    for (const auto& l : f.engine->log().recent()) n += l == "Activate" ? 1 : 0;
    return n;
  }

  // Frames until the count of "Activate" lines reaches `count`; false when it never does.
  bool runUntilActivations(size_t count, double maxSeconds) {
    const double until = f.engine->time().time() + maxSeconds;
    while (activations() < count && f.engine->time().time() < until) f.engine->runFrame();
    return activations() >= count;
  }
};

float headingTo(const SceneObject& from, Vec3 to) {
  const Vec3 d = to - from.position();
  const Vec3 fwd = from.forward();
  const float len = std::sqrt(d.x * d.x + d.z * d.z);
  return (fwd.x * d.x + fwd.z * d.z) / len;  // cosine of the angle on the ground
}

}  // namespace

TEST(CheckpointRoute, OneZoneRouteHidesZoneAndArrowOnTheStepItIsEntered) {
  Route r({Vec3{12.0f, 0.0f, 0.0f}});
  SceneObject* crate = r.kinematicBox(Vec3{0.0f, 0.0f, -20.0f});
  r.f.engine->runFrames(2);
  EXPECT_TRUE(r.zones[0]->active());
  EXPECT_TRUE(r.arrow->active());
  ASSERT_EQ(r.look->Target.get(), r.zones[0]);
  // The arrow has turned from +z to the zone on +x.
  EXPECT_GT(headingTo(*r.arrow, r.zones[0]->position()), 0.99f);
  EXPECT_EQ(r.activations(), 0u);

  crate->setLocalPosition(Vec3{12.0f, 0.0f, 0.0f});
  ASSERT_TRUE(r.runUntilActivations(1, 1.0));
  // The same frame that logged the entry: zone and arrow are gone.
  EXPECT_FALSE(r.zones[0]->active());
  EXPECT_FALSE(r.arrow->active());
  EXPECT_EQ(r.controller->CheckpointId, 1);
  // Staying inside, and leaving, do not count again.
  r.f.engine->runSeconds(0.5);
  crate->setLocalPosition(Vec3{0.0f, 0.0f, -20.0f});
  r.f.engine->runSeconds(0.5);
  EXPECT_EQ(r.activations(), 1u);
  EXPECT_EQ(r.controller->CheckpointId, 1);
}

// A crate driven along a path passes the second zone first (hidden: nothing happens), then
// enters the first and the second in turn; the route follows, whatever the crate is.
TEST(CheckpointRoute, AKinematicBoxOnAPathMoverAdvancesTheRouteInOrder) {
  const Vec3 first{0.0f, 0.0f, 10.0f};
  const Vec3 second{10.0f, 0.0f, 0.0f};
  Route r({first, second});
  SceneObject* crate = r.kinematicBox(Vec3{0.0f, 0.0f, 0.0f});
  crate->addComponent<NavAgent>()->setSpeed(8.0f);
  auto* mover = crate->addComponent<PathMover>();
  mover->waypoints = {second, Vec3{0.0f, 0.0f, 0.0f}, first, second};
  r.f.engine->runFrame();
  EXPECT_TRUE(r.zones[0]->active());
  EXPECT_FALSE(r.zones[1]->active());
  EXPECT_EQ(r.look->Target.get(), r.zones[0]);

  // Past the hidden second zone and back: still on the first.
  r.f.engine->runSeconds(2.2);
  EXPECT_EQ(r.activations(), 0u);
  EXPECT_EQ(r.controller->CheckpointId, 0);

  ASSERT_TRUE(r.runUntilActivations(1, 5.0));
  EXPECT_FALSE(r.zones[0]->active());
  EXPECT_TRUE(r.zones[1]->active());
  EXPECT_TRUE(r.arrow->active());
  EXPECT_EQ(r.look->Target.get(), r.zones[1]);

  ASSERT_TRUE(r.runUntilActivations(2, 5.0));
  EXPECT_FALSE(r.zones[1]->active());
  EXPECT_FALSE(r.arrow->active());
  EXPECT_EQ(r.controller->CheckpointId, 2);
}

TEST(CheckpointRoute, AKinematicBodyMovedByCodeAdvancesTheRoute) {
  Route r({Vec3{0.0f, 0.0f, 8.0f}, Vec3{0.0f, 0.0f, 16.0f}});
  SceneObject* crate = r.kinematicBox(Vec3{0.0f, 0.0f, 0.0f});
  auto* body = crate->getComponent<RigidBody>();
  r.f.engine->runFrame();
  // Pushed forward a little each step, as a script would move it.
  for (int i = 0; i < 600 && r.activations() < 2; ++i) {
    body->moveKinematic(crate->position() + Vec3{0.0f, 0.0f, 0.05f}, crate->rotation());
    r.f.engine->runFrame();
  }
  EXPECT_EQ(r.activations(), 2u);
  EXPECT_EQ(r.controller->CheckpointId, 2);
  EXPECT_FALSE(r.zones[0]->active());
  EXPECT_FALSE(r.zones[1]->active());
  EXPECT_FALSE(r.arrow->active());
}

// No zones listed: the zones and the arrow stay as placed. Entering a zone still logs its line,
// but nobody listens.
TEST(CheckpointRoute, AnEmptyListLeavesZonesAndArrowAsPlaced) {
  Route r({Vec3{0.0f, 0.0f, 8.0f}, Vec3{0.0f, 0.0f, 16.0f}}, /*listed=*/false);
  r.look->Target = refTo(r.zones[1]);
  SceneObject* crate = r.kinematicBox(Vec3{0.0f, 0.0f, -10.0f});
  r.f.engine->runFrames(2);
  EXPECT_TRUE(r.zones[0]->active());
  EXPECT_TRUE(r.zones[1]->active());
  EXPECT_TRUE(r.arrow->active());
  EXPECT_EQ(r.look->Target.get(), r.zones[1]);

  crate->setLocalPosition(Vec3{0.0f, 0.0f, 8.0f});
  ASSERT_TRUE(r.runUntilActivations(1, 1.0));
  r.f.engine->runSeconds(0.2);
  EXPECT_EQ(r.activations(), 1u);
  EXPECT_TRUE(r.zones[0]->active());
  EXPECT_TRUE(r.zones[1]->active());
  EXPECT_TRUE(r.arrow->active());
  EXPECT_EQ(r.look->Target.get(), r.zones[1]);
  EXPECT_EQ(r.controller->CheckpointId, 0);
  EXPECT_EQ(r.controller->CurrentCheckpoint.get(), nullptr);
}

}  // namespace sky
