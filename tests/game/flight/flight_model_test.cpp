// The flight model through the physics step: engine force, lift, deflections, boost, yaw.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/flight/bus_rig.h"

using namespace sky;
using sky::test::BusRig;

TEST(HelicopterController, GroundedLeverUpGainsPerStepAndIgnoresSteering) {
  BusRig rig(/*airborne=*/false, Vec3{0.0f, 0.0f, 0.0f});
  rig.body->setUseGravity(false);  // stays put on the ground whatever the force
  rig.heli->LiftUp = true;
  rig.input->setAxis("Vertical", 1.0f);
  rig.input->setAxis("Horizontal", 1.0f);
  rig.input->setAxis("Horizontal1", 1.0f);
  rig.input->pressKey(Key::W);
  rig.input->pressKey(Key::E);
  rig.steps(5);
  float expected = 0.0f;
  for (int i = 0; i < 5; ++i) expected = expected + 0.1f;
  EXPECT_EQ(rig.heli->EngineForce(), expected);
  EXPECT_EQ(rig.heli->deflection(), Vec2(0.0f));
  EXPECT_FALSE(rig.nos->active());
  EXPECT_EQ(rig.body->angularVelocity(), Vec3(0.0f));
  // The speed-up key adds on the ground too, on top of the lever.
  rig.input->pressKey(Key::Space);
  rig.steps(1);
  expected = expected + 0.1f;
  expected = expected + 0.1f;
  EXPECT_EQ(rig.heli->EngineForce(), expected);
}

TEST(HelicopterController, LeverDownFloorsAtZero) {
  BusRig rig(/*airborne=*/true);
  rig.heli->EngineForce(0.5f);
  rig.heli->LiftDown = true;
  rig.steps(2);
  EXPECT_FLOAT_EQ(rig.heli->EngineForce(), 0.1f);
  rig.steps(1);
  EXPECT_EQ(rig.heli->EngineForce(), 0.0f);
  rig.steps(10);
  EXPECT_EQ(rig.heli->EngineForce(), 0.0f);
  EXPECT_EQ(rig.mainRotor->RotarSpeed(), 0.0f);
  // The speed-down key floors the same way.
  rig.heli->LiftDown = false;
  rig.heli->EngineForce(0.1f);
  rig.input->pressKey(Key::C);
  rig.steps(1);
  EXPECT_EQ(rig.heli->EngineForce(), 0.0f);
}

TEST(HelicopterController, EngineForceSetterDrivesRotorsAndPitch) {
  struct Case {
    float force, mainSpeed, subSpeed, pitch;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 0.0f, 0.0f},           {10.0f, 800.0f, 400.0f, 0.25f},
      {37.5f, 3000.0f, 1500.0f, 0.9375f}, {48.0f, 3000.0f, 1920.0f, 1.2f},
      {75.0f, 3000.0f, 3000.0f, 1.2f},    {500.0f, 3000.0f, 3000.0f, 1.2f},
  };
  BusRig rig(true);
  for (const Case& c : cases) {
    rig.heli->EngineForce(c.force);
    EXPECT_EQ(rig.heli->EngineForce(), c.force);  // no bound on the force itself
    EXPECT_FLOAT_EQ(rig.mainRotor->RotarSpeed(), c.mainSpeed) << c.force;
    EXPECT_FLOAT_EQ(rig.subRotor->RotarSpeed(), c.subSpeed) << c.force;
    EXPECT_FLOAT_EQ(rig.engineSound->pitch(), c.pitch) << c.force;
  }
}

TEST(HelicopterController, LiftFadesWithHeight) {
  struct Case {
    float y, effectiveHeight, fraction;
  };
  const Case cases[] = {
      {0.0f, 100.0f, 1.0f}, {50.0f, 100.0f, 0.5f}, {100.0f, 100.0f, 0.0f},
      {150.0f, 100.0f, 0.0f},
      {0.0f, 0.0f, 0.0f},  // a height of 0 in scene data: no lift, not a NaN force
  };
  for (const Case& c : cases) {
    BusRig rig(true, Vec3{0.0f, c.y, 0.0f});
    rig.heli->EffectiveHeight = c.effectiveHeight;
    rig.heli->EngineForce(10.0f);
    rig.steps(1);
    const float dt = 0.02f;
    EXPECT_NEAR(rig.body->velocity().y, 10.0f * c.fraction * dt, 1e-4f) << c.y;
    EXPECT_TRUE(std::isfinite(rig.body->position().y));
  }
}

TEST(HelicopterController, DeflectionRecentresWithinOneStep) {
  BusRig rig(true);
  rig.input->setAxis("Vertical", 1.0f);
  rig.steps(25);  // 0.5 s
  EXPECT_NEAR(rig.heli->deflection().y, 0.5f, 1e-5f);
  rig.input->setAxis("Vertical", 0.0f);
  rig.steps(25);
  EXPECT_LE(std::fabs(rig.heli->deflection().y), 0.02f);
  // It never settles exactly but keeps hovering within a step of 0.
  for (int i = 0; i < 10; ++i) {
    rig.steps(1);
    EXPECT_LE(std::fabs(rig.heli->deflection().y), 0.02f);
  }
  // Full deflection is clamped at 1 after a second.
  rig.input->setAxis("Vertical", -1.0f);
  rig.steps(60);
  EXPECT_EQ(rig.heli->deflection().y, -1.0f);
}

TEST(HelicopterController, BackInputGivesNoBackwardThrust) {
  BusRig rig(true);
  rig.input->pressKey(Key::S);
  rig.steps(300);
  EXPECT_EQ(rig.heli->deflection().y, -1.0f);
  EXPECT_NEAR(rig.body->velocity().z, 0.0f, 1e-4f);
  EXPECT_NEAR(rig.heli->tilt().y, -20.0f, 0.1f);  // the nose is up, but nothing pushes
}

TEST(HelicopterController, ForwardDeflectionPushesAndPitchesTheBody) {
  BusRig rig(true);
  rig.input->pressKey(Key::W);
  rig.steps(100);
  EXPECT_EQ(rig.heli->deflection().y, 1.0f);
  const Vec3 e = rig.bus->localEulerAngles();
  EXPECT_NEAR(e.x, rig.heli->tilt().y, 0.01f);  // pitch set directly each step
  EXPECT_NEAR(e.y, 0.0f, 1e-3f);                // yaw stays physical and untouched
  EXPECT_GT(rig.body->velocity().z, 5.0f);
}

TEST(HelicopterController, BoostShowsFromPointEightWhenAirborne) {
  struct Case {
    float vertical;
    bool airborne, shown;
  };
  const Case cases[] = {{0.8f, true, true}, {0.79f, true, false}, {1.0f, true, true},
                        {0.8f, false, false}, {-1.0f, true, false}};
  for (const Case& c : cases) {
    BusRig rig(c.airborne);
    rig.body->setUseGravity(false);
    rig.input->setAxis("Vertical", c.vertical);
    rig.steps(1);
    EXPECT_EQ(rig.nos->active(), c.shown) << c.vertical;
  }
}

TEST(HelicopterController, StickYawTorqueIsTwiceTheTurnKey) {
  BusRig stick(true);
  stick.input->setAxis("Horizontal1", 0.3f);  // only its sign counts
  stick.steps(1);
  BusRig key(true);
  key.input->pressKey(Key::E);
  key.steps(1);
  const float wStick = stick.body->angularVelocity().y;
  const float wKey = key.body->angularVelocity().y;
  ASSERT_GT(wKey, 0.0f);
  EXPECT_NEAR(wStick / wKey, 2.0f, 1e-3f);
  EXPECT_EQ(key.heli->deflection(), Vec2(0.0f));

  BusRig left(true);
  left.input->pressKey(Key::Q);
  left.steps(1);
  EXPECT_NEAR(left.body->angularVelocity().y, -wKey, 1e-6f);
}

TEST(HelicopterController, LateralInputRollsAndYaws) {
  BusRig rig(true);
  rig.input->pressKey(Key::D);
  rig.steps(60);
  EXPECT_EQ(rig.heli->deflection().x, 1.0f);
  EXPECT_GT(rig.heli->turn(), 0.0f);
  EXPECT_GT(rig.body->angularVelocity().y, 0.0f);
  // Roll is minus the lateral tilt: a right deflection lifts the left side.
  const Vec3 e = rig.bus->localEulerAngles();
  const float roll = e.z > 180.0f ? e.z - 360.0f : e.z;
  EXPECT_NEAR(roll, -rig.heli->tilt().x, 0.05f);
  EXPECT_LT(roll, -10.0f);
}

TEST(HelicopterController, NoKeyMapperMeansNoControl) {
  BusRig rig(true);
  rig.heli->ControlPanel.reset();
  rig.heli->LiftUp = true;
  rig.input->setAxis("Vertical", 1.0f);
  rig.steps(5);
  EXPECT_EQ(rig.heli->EngineForce(), 0.0f);
  EXPECT_EQ(rig.heli->deflection(), Vec2(0.0f));
}

TEST(HelicopterController, GroundContactLogsTheTagAndLiftOffClearsIt) {
  BusRig rig(false, Vec3{0.0f, 1.5f, 0.0f});
  rig.addGround("helipad");
  rig.heli->IsOnGround = false;
  rig.steps(60);
  EXPECT_TRUE(rig.engine.log().contains("heli pad : helipad"));
  EXPECT_TRUE(rig.heli->IsOnGround);
  // Lever up: the force passes gravity and the bus leaves the ground.
  rig.heli->LiftUp = true;
  int frames = 0;
  while (rig.heli->IsOnGround && frames < 300) {
    rig.steps(1);
    ++frames;
  }
  EXPECT_FALSE(rig.heli->IsOnGround);
  EXPECT_GT(rig.heli->EngineForce(), 9.8f);
  // Once airborne the stick steers; contact would stop it again.
  rig.input->setAxis("Vertical", 1.0f);
  rig.steps(5);
  EXPECT_GT(rig.heli->deflection().y, 0.0f);
}

TEST(HelicopterController, TurnsNeverReadBackANaNYaw) {
  BusRig rig(true);
  rig.input->pressKey(Key::E);
  rig.input->pressKey(Key::D);
  rig.input->pressKey(Key::W);
  rig.steps(400);  // several full turns
  const Vec3 e = rig.bus->localEulerAngles();
  EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
  EXPECT_TRUE(std::isfinite(rig.body->angularVelocity().y));
}
