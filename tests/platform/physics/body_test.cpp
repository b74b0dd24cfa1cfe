// Rigid bodies: forces in newtons scaled by the step, own-axis forces, the drag law, setting
// the rotation every step, kinematic switching, bodies joining and leaving between steps, and
// bit-for-bit repeatable runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"
#include "tests/platform/physics/physics_fixture.h"

namespace sky::testing {
namespace {

struct Pusher : Component {
  RigidBody* rb = nullptr;
  Vec3 force{0.0f};
  Vec3 relForce{0.0f};
  Vec3 relTorque{0.0f};
  float tiltDeg = 0.0f;
  void onPhysicsStep() override {
    if (force != Vec3(0.0f)) rb->addForce(force);
    if (relForce != Vec3(0.0f)) rb->addRelativeForce(relForce);
    if (relTorque != Vec3(0.0f)) rb->addRelativeTorque(relTorque);
    if (tiltDeg != 0.0f) {
      const float yaw = rb->object().localEulerAngles().y;
      rb->object().setLocalEulerAngles({tiltDeg, yaw, 0.0f});
    }
  }
};

TEST(PhysicsBody, ForceIsNewtonsIntegratedOverTheStepAndNotScaledByMass) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("b", {0, 10, 0}, {1, 1, 1});
  rb->setMass(4.0f);
  rb->setUseGravity(false);
  rb->setAngularDrag(0.0f);
  auto* p = rb->object().addComponent<Pusher>();
  p->rb = rb;
  p->force = {8.0f, 0, 0};
  s.frames(50);  // 1 s at 2 m/s^2
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 1.0f, 0.03f);
}

TEST(PhysicsBody, RelativeForceFollowsTheBodysAxes) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("b", {0, 10, 0}, {1, 1, 1});
  rb->setUseGravity(false);
  rb->setAngularDrag(0.0f);
  rb->setRotation(math::euler(0, 90, 0));  // nose points along +x
  auto* p = rb->object().addComponent<Pusher>();
  p->rb = rb;
  p->relForce = {0, 0, 1};
  s.frames(50);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-4f);
}

TEST(PhysicsBody, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("b", {0, 10, 0}, {1, 1, 1});
  rb->setUseGravity(false);
  rb->setDrag(2.0f);
  rb->setAngularDrag(0.5f);
  rb->setVelocity({10, 0, 0});
  rb->setAngularVelocity({0, 1, 0});
  s.frames(1);
  EXPECT_FLOAT_EQ(rb->velocity().x, 10.0f / (1.0f + 2.0f * 0.02f));
  EXPECT_FLOAT_EQ(rb->angularVelocity().y, 1.0f / (1.0f + 0.5f * 0.02f));
}

TEST(PhysicsBody, SettingTheTiltEveryStepKeepsTheVelocitiesAndTheYawFromTorque) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("bus", {0, 10, 0}, {2, 1, 4});
  rb->setUseGravity(false);
  rb->setAngularDrag(0.0f);
  rb->setVelocity({0, 0, 3});
  auto* p = rb->object().addComponent<Pusher>();
  p->rb = rb;
  p->tiltDeg = 15.0f;
  p->relTorque = {0, 5, 0};
  s.frames(25);
  const Vec3 e = rb->object().eulerAngles();
  EXPECT_NEAR(e.x, 15.0f, 0.5f);    // pitch as set (the last step's yaw turns it a little)
  EXPECT_GT(e.y, 1.0f);             // yaw turned by the torque
  EXPECT_LT(e.y, 180.0f);
  EXPECT_NEAR(math::length(rb->velocity()), 3.0f, 1e-3f);  // no solver fight, no loss
}

TEST(PhysicsBody, BecomingKinematicFreezesAndBackAgainFalls) {
  PhysicsScene s;
  RigidBody* rb = s.bodyBox("b", {0, 10, 0}, {1, 1, 1});
  s.frames(10);
  rb->setIsKinematic(true);
  const float y = rb->position().y;
  s.frames(10);
  EXPECT_EQ(rb->position().y, y);
  rb->setIsKinematic(false);
  s.frames(10);
  EXPECT_LT(rb->position().y, y - 0.1f);
}

// The world keeps its bodies sorted by kind between steps; a body that joins, leaves or changes
// kind is picked up by the next step.
TEST(PhysicsBody, BodiesJoiningLeavingOrChangingKindBetweenStepsAreFollowed) {
  PhysicsScene s;
  RigidBody* first = s.bodyBox("first", {0, 50, 0}, {1, 1, 1});
  s.frames(5);
  RigidBody* late = s.bodyBox("late", {5, 50, 0}, {1, 1, 1});
  RigidBody* frozen = s.bodyBox("frozen", {10, 50, 0}, {1, 1, 1}, true);
  s.frames(5);
  EXPECT_LT(late->position().y, 50.0f - 0.05f);  // joined after the first step: it falls
  EXPECT_EQ(frozen->position().y, 50.0f);
  first->setEnabled(false);  // leaves the world: its object stays where the last step put it
  frozen->setIsKinematic(false);
  const float firstY = first->object().position().y;
  const float lateY = late->position().y;
  s.frames(5);
  EXPECT_EQ(first->object().position().y, firstY);
  EXPECT_LT(late->position().y, lateY);
  EXPECT_LT(frozen->position().y, 50.0f - 0.05f);
}

// Everything a run produces, as raw bits.
std::vector<uint32_t> trajectory() {
  PhysicsScene s;
  s.ground();
  for (int i = 0; i < 5; ++i) s.staticBox("b" + std::to_string(i), {i * 3.0f - 6, 1, 8}, {2, 2, 2});
  RigidBody* bus = s.bodyBox("bus", {0, 3, 0}, {2, 1, 4});
  auto* p = bus->object().addComponent<Pusher>();
  p->rb = bus;
  p->relForce = {0, 0, 12};
  p->relTorque = {0, 1.5f, 0};
  RigidBody* crate = s.bodyBox("crate", {1, 6, 4}, {1, 1, 1});
  // A car on a path that runs into the crate's landing place.
  SceneObject* car = s.object("car", {-4, 0.5f, 4});
  car->addComponent<NavAgent>()->setSpeed(3.0f);
  car->addComponent<PathMover>()->waypoints = {{4, 0.5f, 4}, {-4, 0.5f, 4}};
  s.addBox(car, {1, 1, 2});
  RigidBody* carBody = car->getComponent<RigidBody>();
  std::vector<uint32_t> out;
  auto put = [&out](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    out.push_back(u);
  };
  for (int f = 0; f < 200; ++f) {
    s.frames(1);
    for (RigidBody* rb : {bus, crate, carBody}) {
      const Vec3 q = rb->position();
      const Quat r = rb->rotation();
      for (float v : {q.x, q.y, q.z, r.w, r.x, r.y, r.z}) put(v);
    }
  }
  return out;
}

TEST(PhysicsBody, SameInputsGiveTheSameTrajectoryBitForBit) {
  const auto a = trajectory();
  const auto b = trajectory();
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  // It did move: the first frame's poses differ from the last frame's.
  const size_t perFrame = a.size() / 200;
  EXPECT_FALSE(std::equal(a.begin(), a.begin() + static_cast<long>(perFrame),
                          a.end() - static_cast<long>(perFrame)));
}

// A kinematic body reports the velocity of its last step's move whatever it carries: a solid
// box, only a trigger (a traffic car) or nothing; and keeps it on gaining a solid part.
TEST(PhysicsBody, KinematicVelocityFromTheMoveWithOrWithoutSolidParts) {
  enum class Carries { Solid, Trigger, Nothing };
  for (const Carries carries : {Carries::Solid, Carries::Trigger, Carries::Nothing}) {
    SCOPED_TRACE(static_cast<int>(carries));
    PhysicsScene s;
    SceneObject* o = s.object("car", {0, 1, 0});
    auto* rb = o->addComponent<RigidBody>();
    rb->setIsKinematic(true);
    if (carries != Carries::Nothing) s.addBox(o, {1, 1, 2}, carries == Carries::Trigger);
    const Quat turn = math::euler(0.0f, 1.0f, 0.0f);  // a degree a step about y
    for (int i = 0; i < 5; ++i) {
      rb->moveKinematic(o->position() + Vec3{0.0f, 0.0f, 0.05f}, o->rotation() * turn);
      s.frames(1);
    }
    EXPECT_NEAR(rb->velocity().z, 2.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
    EXPECT_NEAR(rb->angularVelocity().y, 0.017453292f / 0.02f, 1e-3f);  // a degree in radians a step
    // Standing still: no velocity left from the move before.
    s.frames(1);
    EXPECT_NEAR(math::length(rb->velocity()), 0.0f, 1e-5f);
    // A solid part joins (Bullet derives the velocities from here on) and the moves go on.
    if (carries != Carries::Solid) s.addBox(o, {1, 1, 2});
    for (int i = 0; i < 3; ++i) {
      rb->moveKinematic(o->position() + Vec3{0.05f, 0.0f, 0.0f}, o->rotation());
      s.frames(1);
    }
    EXPECT_NEAR(rb->velocity().x, 2.5f, 1e-3f);
    EXPECT_NEAR(rb->velocity().z, 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace sky::testing
