// Contacts between solid colliders: begin and end once per touch, to both sides and to the
// body's object of a child collider.
#include <gtest/gtest.h>

#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

TEST(PhysicsContact, FallingBodyGetsOneBeginAndOneEndWhenLifted) {
  PhysicsScene s;
  SceneObject* ground = s.ground();
  auto* groundRec = ground->addComponent<Recorder>();
  RigidBody* rb = s.bodyBox("crate", {0, 3, 0}, {1, 1, 1});
  auto* rec = rb->object().addComponent<Recorder>();

  s.frames(100);  // falls 2.5 m and settles
  EXPECT_NEAR(rb->position().y, 0.5f, 0.05f);
  EXPECT_EQ(rec->count("contactBegin"), 1);
  EXPECT_EQ(rec->count("contactEnd"), 0);
  EXPECT_EQ(groundRec->count("contactBegin"), 1);
  ASSERT_FALSE(rec->entries.empty());
  const Collision& c = rec->entries.front().c;
  EXPECT_EQ(c.object, ground);
  EXPECT_EQ(c.bodyObject, ground);  // a static collider names its own object
  EXPECT_EQ(c.body, nullptr);
  EXPECT_EQ(c.ownCollider, rb->object().getComponent<BoxCollider>());
  EXPECT_GT(c.normal.y, 0.9f);  // pushes the crate up, away from the ground
  const Collision& g = groundRec->entries.front().c;
  EXPECT_EQ(g.body, rb);
  EXPECT_LT(g.normal.y, -0.9f);

  rb->setUseGravity(false);
  rb->setVelocity({0, 2, 0});
  s.frames(30);
  EXPECT_GT(rb->position().y, 1.0f);
  EXPECT_EQ(rec->count("contactBegin"), 1);
  EXPECT_EQ(rec->count("contactEnd"), 1);
  EXPECT_EQ(groundRec->count("contactEnd"), 1);
}

TEST(PhysicsContact, ChildColliderBelongsToTheBodyAndReachesItsScripts) {
  PhysicsScene s;
  s.ground();
  SceneObject* bus = s.object("bus", {0, 2, 0});
  auto* rb = bus->addComponent<RigidBody>();
  auto* busRec = bus->addComponent<Recorder>();
  SceneObject* hull = s.object("hull", {0, 2, 0}, bus);
  hull->setLocalPosition({0, -0.5f, 0});
  s.addBox(hull, {2, 1, 4});
  auto* hullRec = hull->addComponent<Recorder>();

  s.frames(100);
  EXPECT_EQ(hull->getComponent<BoxCollider>()->attachedRigidBody(), rb);
  EXPECT_NEAR(bus->position().y, 1.0f, 0.05f);  // the child box rests on the ground
  EXPECT_EQ(hullRec->count("contactBegin"), 1);
  EXPECT_EQ(busRec->count("contactBegin"), 1);
  EXPECT_EQ(hull->localPosition().y, -0.5f);  // the child keeps its place under the body
}

TEST(PhysicsContact, StaticAndKinematicSolidsDoNotReportEachOther) {
  PhysicsScene s;
  SceneObject* wall = s.staticBox("wall", {0, 0, 0}, {2, 2, 2});
  auto* wallRec = wall->addComponent<Recorder>();
  RigidBody* car = s.bodyBox("car", {0, 0, 0.5f}, {1, 1, 1}, true);
  auto* carRec = car->object().addComponent<Recorder>();
  s.frames(5);
  EXPECT_TRUE(wallRec->entries.empty());
  EXPECT_TRUE(carRec->entries.empty());
}

TEST(PhysicsContact, KinematicBodyPushesADynamicOne) {
  PhysicsScene s;
  s.ground();
  RigidBody* crate = s.bodyBox("crate", {0, 0.5f, 2}, {1, 1, 1});
  RigidBody* pusher = s.bodyBox("pusher", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* rec = crate->object().addComponent<Recorder>();
  for (int i = 0; i < 50; ++i) {
    pusher->moveKinematic(pusher->position() + Vec3{0, 0, 0.05f}, pusher->rotation());
    s.frames(1);
  }
  EXPECT_GT(crate->position().z, 3.0f);
  EXPECT_NEAR(pusher->velocity().z, 2.5f, 0.01f);  // derived from the moves
  bool touchedPusher = false;
  for (const auto& e : rec->entries) touchedPusher |= e.c.body == pusher;
  EXPECT_TRUE(touchedPusher);
}

}  // namespace
}  // namespace sky::testing
