// The generated level with the bus the player chose: the one that "vehicle" names comes into
// play and the controls, camera and engine sound follow it, also through a crash and the
// video continue; and the city's traffic cars stop at it.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/flight/camera_controller.h"
#include "game/flight/follow_target_camera.h"
#include "game/flight/game_control.h"
#include "game/flight/helicopter_controller.h"
#include "game/mission/checkparking.h"
#include "platform/core/math.h"
#include "platform/nav/path_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "tests/e2e/level_game.h"

namespace sky::test {

namespace {

struct Level {
  LevelGame g;
  SceneObject* buses = nullptr;
  GameControl* controls = nullptr;

  explicit Level(int vehicle) {
    g.store->setInt("levelno", 1);
    g.store->setInt("vehicle", vehicle);
    EXPECT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
    g.engine->runFrame();
    buses = g.engine->scene().findPath("VehicleManager");
    for (SceneObject* o : g.engine->scene().allObjects()) {
      if (auto* gc = o->getComponent<GameControl>()) controls = gc;
    }
  }
  SceneObject* bus(int i) const { return buses->child(static_cast<size_t>(i)); }
  SceneObject* engineSound(int i) const { return bus(i)->findChild("EngineSound"); }
};

}  // namespace

TEST(LevelBus, TheBusThatVehicleNamesIsTheOneInPlay) {
  for (int chosen : {0, 3, 5}) {
    SCOPED_TRACE("vehicle " + std::to_string(chosen));
    Level l(chosen);
    ASSERT_NE(l.buses, nullptr);
    ASSERT_NE(l.controls, nullptr);
    ASSERT_EQ(l.buses->childCount(), 6u);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(l.bus(i)->active(), i == chosen) << "bus" << i;
      EXPECT_EQ(l.bus(i)->tag() == "Player", i == chosen) << "bus" << i;
    }
    SceneObject* bus = l.bus(chosen);
    EXPECT_EQ(l.g.engine->scene().findWithTag("Player"), bus);
    EXPECT_EQ(l.controls->flightModel(), bus->getComponent<HelicopterController>());
    EXPECT_EQ(l.controls->HeliSound.get(), l.engineSound(chosen));
    EXPECT_EQ(l.controls->backlights.get(), bus->findChild("backlights"));
    EXPECT_EQ(l.controls->carsignals.get(), bus->findChild("carsignals"));
    const auto* cam = l.g.engine->scene().findPath("CameraController")->getComponent<CameraController>();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->smooth.get(), nullptr);
    SceneObject* target = cam->smooth->Target.get();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->parent() != nullptr ? target->parent()->parent() : nullptr, bus);
  }
}

// A crash turns the bus's engine sound off; the video continue turns that same one back on,
// whichever bus is flying.
TEST(LevelBus, TheContinueAfterACrashBringsBackTheEngineSoundOfTheBusInPlay) {
  for (int chosen : {0, 4}) {
    SCOPED_TRACE("vehicle " + std::to_string(chosen));
    Level l(chosen);
    ASSERT_NE(l.controls, nullptr);
    l.g.engine->runSeconds(3.0);  // the ads manager loads its rewarded videos meanwhile
    SceneObject* bus = l.bus(chosen);
    ASSERT_TRUE(l.engineSound(chosen)->active());
    SceneObject* tower = l.g.engine->scene().create("Tower");
    tower->setTag("building");
    tower->setLocalPosition(bus->position());
    tower->addComponent<BoxCollider>()->setSize(Vec3{1.0f, 1.0f, 1.0f});
    SceneObject* dialog = l.g.engine->scene().findPath("Dialogs/CrashDialog");
    for (int i = 0; i < 30 && !dialog->active(); ++i) l.g.engine->runFrame();
    ASSERT_TRUE(dialog->active());
    EXPECT_FALSE(l.engineSound(chosen)->active());
    l.controls->WatchVideo();
    EXPECT_FALSE(dialog->active());
    EXPECT_TRUE(l.engineSound(chosen)->active());
    EXPECT_TRUE(l.engineSound(chosen)->activeInTree());
  }
}

// The bus parked broadside across a car's lane, 8 m ahead of it: the car stops at the bus with
// its sight rays braking and releasing every frame, and drives on once the bus has lifted off.
TEST(LevelBus, ACityCarStopsAtTheParkedBusAndDrivesOnWhenItLeaves) {
  Level l(0);
  SceneObject* bus = l.bus(0);
  SceneObject* traffic = l.g.engine->scene().findPath("Traffic");
  ASSERT_NE(traffic, nullptr);
  // The car with the longest way to its next turn, clear of the crossings and their lights.
  SceneObject* car = nullptr;
  PathMover* mover = nullptr;
  float room = 0.0f;
  for (const auto& c : traffic->children()) {
    auto* m = c->getComponent<PathMover>();
    ASSERT_NE(m, nullptr) << c->name();
    EXPECT_EQ(m->holdWhileTouching, "Player") << c->name();
    const Vec3 next = m->waypoints.at(m->target());
    const float d = std::hypot(next.x - c->position().x, next.z - c->position().z);
    if (d > room) {
      room = d;
      car = c.get();
      mover = m;
    }
  }
  ASSERT_NE(car, nullptr);
  ASSERT_GT(room, 14.0f);
  Vec3 heading = car->forward();
  heading.y = 0.0f;
  heading = glm::normalize(heading);
  const float rest = bus->position().y;
  auto* body = bus->getComponent<RigidBody>();
  Vec3 parked = car->position() + heading * 8.0f;
  parked.y = rest;
  body->setPosition(parked);
  body->setRotation(math::lookRotation(Vec3{heading.z, 0.0f, -heading.x}, math::kUp, body->rotation()));
  auto flat = [&] { return std::hypot(car->position().x - parked.x, car->position().z - parked.z); };

  float closest = flat();
  for (int i = 0; i < 60 * 8; ++i) {
    l.g.engine->runFrame();
    closest = std::min(closest, flat());
  }
  EXPECT_TRUE(mover->heldBy("touch"));
  // Half the bus's width and half the car's length: touching, not through.
  EXPECT_GT(closest, 3.0f);
  EXPECT_LT(closest, 4.0f);

  body->setPosition(parked + Vec3{0.0f, 40.0f, 0.0f});
  const Vec3 heldAt = car->position();
  l.g.engine->runSeconds(3.0);
  EXPECT_FALSE(mover->heldBy("touch"));
  EXPECT_GT(std::hypot(car->position().x - heldAt.x, car->position().z - heldAt.z), 3.0f);
}

}  // namespace sky::test
