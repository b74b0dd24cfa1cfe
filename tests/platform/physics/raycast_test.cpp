// Ray casts: the nearest hit, what it names, triggers on and off, origins inside colliders.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

TEST(PhysicsRaycast, PicksTheNearestHitAndNamesTheBodysObjectForAChildCollider) {
  PhysicsScene s;
  s.staticBox("far", {0, 0, 20}, {2, 2, 2});
  SceneObject* car = s.object("car", {0, 0, 10});
  auto* rb = car->addComponent<RigidBody>();
  rb->setIsKinematic(true);
  SceneObject* bumper = s.object("bumper", {0, 0, 9}, car);
  auto* bumperBox = s.addBox(bumper, {2, 1, 1});
  s.frames(1);

  RaycastHit hit;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 50.0f, hit));
  EXPECT_EQ(hit.collider.get(), bumperBox);
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_EQ(hit.object.get(), car);
  EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 8.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  // Too short, or looking away: nothing.
  EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 8.0f, hit));
  EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, -1}, 50.0f, hit));
  EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 0}, 50.0f, hit));

  // Skipping the car's own body finds the box behind it; a static hit names its own object.
  RaycastOptions skipCar;
  skipCar.ignoreBody = rb;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 2}, 50.0f, hit, skipCar));
  EXPECT_EQ(hit.object->name(), "far");
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_NEAR(hit.distance, 19.0f, 1e-3f);
}

TEST(PhysicsRaycast, TriggersAreHitUnlessTurnedOff) {
  PhysicsScene s;
  s.staticBox("zone", {0, 0, 5}, {2, 2, 2}, true);
  s.staticBox("wall", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.object->name(), "zone");
  RaycastOptions solidOnly;
  solidOnly.hitTriggers = false;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit, solidOnly));
  EXPECT_EQ(hit.object->name(), "wall");
}

TEST(PhysicsRaycast, ARayStartingInsideAColliderDoesNotHitIt) {
  for (const char* shape : {"box", "sphere", "capsule"}) {
    SCOPED_TRACE(shape);
    PhysicsScene s;
    SceneObject* around = s.object("around", {0, 0, 0});
    if (std::string(shape) == "box") s.addBox(around, {2, 2, 2});
    if (std::string(shape) == "sphere") around->addComponent<SphereCollider>()->setRadius(1.0f);
    if (std::string(shape) == "capsule") {
      auto* c = around->addComponent<CapsuleCollider>();
      c->setRadius(1.0f);
      c->setHeight(4.0f);
      c->setDirection(2);
    }
    s.staticBox("ahead", {0, 0, 6}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(s.world.raycast({0, 0, 0.5f}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.object->name(), "ahead");
    // From outside, the same collider is hit.
    ASSERT_TRUE(s.world.raycast({0, 0, -5}, {0, 0, 1}, 20.0f, hit));
    EXPECT_EQ(hit.object->name(), "around");
    EXPECT_NEAR(hit.distance, std::string(shape) == "capsule" ? 3.0f : 4.0f, 0.05f);
  }
}

// Colliders join the world together at its next flush; a ray or a question about a body in
// between flushes first, so what was enabled since the last step is there at once.
TEST(PhysicsRaycast, AColliderEnabledSinceTheLastStepIsThereAtOnce) {
  PhysicsScene s;
  s.frames(1);
  SceneObject* car = s.object("car", {0, 0, 10});
  auto* rb = car->addComponent<RigidBody>();
  rb->setIsKinematic(true);
  BoxCollider* carBox = s.addBox(car, {2, 2, 2});
  EXPECT_EQ(carBox->attachedRigidBody(), rb);
  s.staticBox("wall", {0, 0, 5}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.object->name(), "wall");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  ASSERT_TRUE(s.world.raycast({0, 0, 7}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.rigidbody.get(), rb);
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
}

TEST(PhysicsRaycast, SeesMovedAndRemovedStaticColliders) {
  PhysicsScene s;
  SceneObject* wall = s.staticBox("wall", {0, 0, 5}, {2, 2, 2});
  s.frames(1);
  RaycastHit hit;
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  wall->setPosition({0, 0, 8});
  s.frames(1);
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_NEAR(hit.distance, 7.0f, 1e-3f);
  wall->setActive(false);
  EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  wall->setActive(true);
  EXPECT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  wall->destroy();
  EXPECT_FALSE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  s.frames(1);
  EXPECT_FALSE(hit.object);  // the kept hit reads empty once the object is gone
}

// A body's own box grows with its object's scale, whether the body is moved by code or by the
// simulation, and whether or not the object moved in the same step.
TEST(PhysicsRaycast, SeesABodysOwnBoxTakeANewScale) {
  for (const bool kinematic : {true, false}) {
    for (const bool movedToo : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "kinematic " << kinematic << ", moved " << movedToo);
      PhysicsScene s;
      RigidBody* rb = s.bodyBox("crate", {0, 0, 5}, {2, 2, 2}, kinematic);
      rb->setUseGravity(false);
      s.frames(1);
      RaycastHit hit;
      ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
      EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
      rb->object().setLocalScale(Vec3{3.0f});
      if (movedToo && kinematic) rb->moveKinematic({0, 0, 6}, rb->rotation());
      if (movedToo && !kinematic) rb->setPosition({0, 0, 6});
      s.frames(1);
      ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
      EXPECT_NEAR(hit.distance, movedToo ? 3.0f : 2.0f, 1e-3f);
    }
  }
}

// A body's box rebuilt while its object is scaled for a moment (a ray between steps sees the
// new size at once) takes the scale the object has at the next step.
TEST(PhysicsRaycast, ABoxRebuiltDuringAPassingScaleTakesTheScaleOfTheStep) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("crate", {0, 0, 5}, {2, 2, 2});
  rb->setUseGravity(false);
  s.frames(1);
  RaycastHit hit;
  rb->object().setLocalScale(Vec3{2.0f});
  rb->object().getComponent<BoxCollider>()->setSize({3, 3, 3});
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
  rb->object().setLocalScale(Vec3{1.0f});
  s.frames(1);
  ASSERT_TRUE(s.world.raycast({0, 0, 0}, {0, 0, 1}, 20.0f, hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
}

}  // namespace
}  // namespace sky::testing
