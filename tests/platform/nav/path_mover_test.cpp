// The waypoint path mover: speed, halting at 0, holds, looping and turning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

struct Car {
  SceneObject* obj;
  NavAgent* agent;
  PathMover* mover;
};

Car makeCar(PhysicsScene& s, float speed, std::vector<Vec3> path) {
  SceneObject* o = s.object("car", path.empty() ? Vec3(0.0f) : Vec3(0.0f));
  auto* agent = o->addComponent<NavAgent>();
  agent->setSpeed(speed);
  auto* mover = o->addComponent<PathMover>();
  mover->waypoints = std::move(path);
  s.addBox(o, {1, 1, 2});
  return {o, agent, mover};
}

TEST(PathMover, DrivesAtItsSpeedHaltsAtZeroAndDrivesOn) {
  PhysicsScene s;
  Car car = makeCar(s, 5.0f, {{0, 0, 100}, {0, 0, 0}});
  s.frames(10);  // 0.2 s
  EXPECT_NEAR(car.obj->position().z, 1.0f, 1e-4f);
  car.mover->ChangeSpeed(0.0f);
  EXPECT_EQ(car.agent->speed(), 0.0f);
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, 1.0f, 1e-4f);
  car.mover->ChangeSpeed(10.0f);
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, 3.0f, 1e-4f);
  car.mover->ChangeSpeed(-4.0f);  // a car does not back up along its path
  EXPECT_EQ(car.agent->speed(), 0.0f);
}

TEST(PathMover, StandsStillWhileHeldWhateverItsSpeedSays) {
  PhysicsScene s;
  Car car = makeCar(s, 5.0f, {{0, 0, 100}, {0, 0, 0}});
  s.frames(10);
  car.mover->hold("signal");
  car.mover->hold("bus");
  for (float v : {8.0f, 0.0f, 5.0f}) {
    car.mover->ChangeSpeed(v);
    s.frames(5);
    EXPECT_NEAR(car.obj->position().z, 1.0f, 1e-4f);
    EXPECT_EQ(car.agent->speed(), v);  // reads as it was set
  }
  car.mover->release("signal");
  s.frames(5);
  EXPECT_NEAR(car.obj->position().z, 1.0f, 1e-4f);  // still held by the other
  car.mover->release("bus");
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, 2.0f, 1e-4f);
}

TEST(PathMover, LoopsThroughItsWaypointsAndTurnsTowardsTheNext) {
  PhysicsScene s;
  Car car = makeCar(s, 10.0f, {{0, 0, 2}, {2, 0, 2}, {0, 0, 0}});
  car.agent->setAngularSpeed(10000.0f);  // turn at once, to read the heading
  s.frames(10);  // 2 m: reaches the first waypoint
  EXPECT_NEAR(car.obj->position().z, 2.0f, 1e-4f);
  EXPECT_EQ(car.mover->target(), 1u);
  s.frames(1);  // heads along +x now
  EXPECT_NEAR(car.obj->forward().x, 1.0f, 1e-3f);
  // The loop is 2 + 2 + 2.83 m long; 8.2 m in all brings the car 1.37 m into its second lap.
  s.frames(30);
  EXPECT_EQ(car.mover->target(), 0u);
  EXPECT_NEAR(car.obj->position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(car.obj->position().z, 8.2f - (4.0f + std::sqrt(8.0f)), 1e-3f);
}

TEST(PathMover, ObjectWaypointsAreFollowedWhereTheyAreNowAndMissingOnesSkipped) {
  PhysicsScene s;
  SceneObject* a = s.object("a", {0, 0, 10});
  SceneObject* b = s.object("b", {0, 0, -10});
  Car car = makeCar(s, 5.0f, {{50, 0, 50}});  // positions are unused while objects are given
  car.mover->waypointObjects = {refTo(a), refTo(b)};
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, 1.0f, 1e-4f);
  a->setPosition({0, 0, -3});  // the goal moved behind the car
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, 0.0f, 1e-4f);
  a->destroy();
  s.frames(1);  // gone at the end of that frame; from now on it heads for b only
  const float z = car.obj->position().z;
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, z - 1.0f, 1e-4f);
  EXPECT_EQ(car.obj->position().x, 0.0f);
}

TEST(PathMover, TurnsNoFasterThanTheAgentsAngularSpeed) {
  PhysicsScene s;
  Car car = makeCar(s, 1.0f, {{10, 0, 0}});
  car.agent->setAngularSpeed(90.0f);
  s.frames(25);  // 0.5 s: 45 of the 90 degrees
  EXPECT_NEAR(car.obj->eulerAngles().y, 45.0f, 0.1f);
}

// With a tag to stop for, the mover holds while a body carrying it touches the car's trigger,
// and lets go only when the last of its boxes has gone; other bodies and an empty tag change
// nothing.
TEST(PathMover, HoldsWhileABodyWithItsTagTouchesIt) {
  struct Case {
    const char* stopFor;
    const char* obstacleTag;
    bool holds;
  };
  for (Case c : {Case{"Player", "Player", true}, Case{"Player", "building", false},
                 Case{"", "Player", false}}) {
    SCOPED_TRACE(std::string(c.stopFor) + " / " + c.obstacleTag);
    PhysicsScene s;
    Car car = makeCar(s, 5.0f, {{0, 0, 100}});
    car.mover->holdWhileTouching = c.stopFor;
    car.obj->getComponent<BoxCollider>()->setIsTrigger(true);
    // Two boxes of one body across the lane, their near face 3 m ahead of the car's front.
    RigidBody* wall = s.bodyBox("wall", {0, 0, 5}, {4, 1, 2});
    wall->setUseGravity(false);
    wall->object().setTag(c.obstacleTag);
    SceneObject* second = s.object("second", {0, 0, 5}, &wall->object());
    s.addBox(second, {4, 1, 2});
    s.frames(20);  // 2 m at 5 m/s: not there yet
    EXPECT_FALSE(car.mover->held());
    s.frames(40);
    const float z = car.obj->position().z;
    EXPECT_EQ(car.mover->held(), c.holds);
    if (!c.holds) {
      EXPECT_NEAR(z, 6.0f, 1e-3f);
      continue;
    }
    EXPECT_GT(z, 3.0f);  // stopped on the first step that overlaps
    EXPECT_LT(z, 3.2f);
    EXPECT_EQ(car.agent->speed(), 5.0f);  // the speed is left alone
    // One box leaves: the other still holds it. Then the body goes and the car drives on.
    second->setLocalPosition({0, 30, 0});
    s.frames(10);
    EXPECT_TRUE(car.mover->held());
    EXPECT_NEAR(car.obj->position().z, z, 1e-4f);
    wall->setPosition({0, 30, 5});
    s.frames(10);
    EXPECT_FALSE(car.mover->held());
    EXPECT_GT(car.obj->position().z, z + 0.5f);
  }
}

// Switched off while touching, it misses the end of the contact: back on, it is not held.
TEST(PathMover, DisablingDropsItsContactHold) {
  PhysicsScene s;
  Car car = makeCar(s, 5.0f, {{0, 0, 100}});
  car.mover->holdWhileTouching = "Player";
  car.obj->getComponent<BoxCollider>()->setIsTrigger(true);
  RigidBody* wall = s.bodyBox("wall", {0, 0, 5}, {4, 1, 2});
  wall->setUseGravity(false);
  wall->object().setTag("Player");
  s.frames(60);
  ASSERT_TRUE(car.mover->held());
  car.mover->setEnabled(false);
  wall->setPosition({0, 30, 5});
  s.frames(5);
  car.mover->setEnabled(true);
  EXPECT_FALSE(car.mover->held());
  const float z = car.obj->position().z;
  s.frames(10);
  EXPECT_NEAR(car.obj->position().z, z + 1.0f, 1e-3f);
}

}  // namespace
}  // namespace sky::testing
