// The height hold flight assist: off, the bus flies as it always did; on, with the lift
// released, it settles on the height it had at the release, whatever the engine force and
// the vertical speed it had; lift input takes over from it at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "game/flow/game_settings.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"
#include "tests/game/flight/bus_rig.h"

using namespace sky;
using sky::test::BusRig;

namespace {

// A flying bus under gravity, y = 40, climbing or sinking at vy.
struct FallingBus : BusRig {
  FallingBus(float engineForce, float vy, bool withStore = false)
      : BusRig(true, Vec3{0.0f, 40.0f, 0.0f}, withStore) {
    body->setUseGravity(true);
    heli->EngineForce(engineForce);
    body->setVelocity(Vec3{2.0f, vy, 0.0f});
  }
  // The hold as the player turns it on: the saved setting, which the bus reads before its
  // first frame.
  void holdOn() { engine.scriptApi().store().setInt(SettingKeys::FlightAssist, 1); }
};

}  // namespace

TEST(HeightHold, OffByDefaultAndTheBusFallsAsBefore) {
  FallingBus bus(0.0f, 0.0f);
  EXPECT_FALSE(bus.heli->heightHold());
  bus.steps(100);  // 2 s of free fall
  EXPECT_LT(bus.body->position().y, 40.0f - 15.0f);
}

TEST(HeightHold, OnItHoldsTheReleaseHeightWithinTolerance) {
  struct Case {
    float engineForce, vy;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{5.0f, 0.0f}, Case{20.0f, 0.0f}, Case{0.0f, 4.0f},
                       Case{12.0f, -5.0f}}) {
    SCOPED_TRACE("engine force " + std::to_string(c.engineForce) + ", vy " + std::to_string(c.vy));
    FallingBus bus(c.engineForce, c.vy);
    bus.holdOn();
    float widest = 0.0f;  // the speed at the release carries it a little way
    for (int i = 0; i < 400; ++i) {  // 8 s
      bus.steps(1);
      widest = std::fmax(widest, std::fabs(bus.body->position().y - 40.0f));
    }
    EXPECT_LT(widest, 0.5f);
    EXPECT_NEAR(bus.body->position().y, 40.0f, 0.02f);
    EXPECT_NEAR(bus.body->velocity().y, 0.0f, 0.02f);
    // Sideways motion is the flight model's business, not the hold's.
    EXPECT_GT(bus.body->position().x, 1.0f);
  }
}

TEST(HeightHold, LiftInputTakesOverAndTheNewHeightIsHeldOnRelease) {
  FallingBus bus(20.0f, 0.0f);  // lift above gravity at this height
  bus.holdOn();
  bus.steps(20);
  bus.heli->LiftUp = true;
  bus.steps(100);
  bus.heli->LiftUp = false;
  const float released = bus.body->position().y;
  EXPECT_GT(released, 45.0f);  // it climbed: the hold did not fight the lever
  bus.steps(400);
  EXPECT_NEAR(bus.body->position().y, released, 3.0f);
  const float held = bus.body->position().y;
  bus.steps(100);
  EXPECT_NEAR(bus.body->position().y, held, 0.1f);
  // The lever down sinks it through the hold.
  bus.heli->LiftDown = true;
  bus.steps(200);
  EXPECT_LT(bus.body->position().y, held - 3.0f);
}

TEST(HeightHold, TheLiftKeysCountAsLiftInputAndTheGroundEndsTheHold) {
  FallingBus bus(20.0f, 0.0f);
  bus.holdOn();
  bus.input->pressKey(Key::Space);  // speed up
  bus.steps(100);
  bus.input->releaseKey(Key::Space);
  EXPECT_GT(bus.body->position().y, 45.0f);
  // On the ground the hold lets go: a grounded bus is not lifted off by it.
  BusRig grounded(false, Vec3{0.0f, 1.0f, 0.0f});
  grounded.addGround();
  grounded.heli->setHeightHold(true);
  grounded.steps(100);
  EXPECT_TRUE(grounded.heli->IsOnGround);
  EXPECT_LT(grounded.body->position().y, 1.5f);
}

TEST(HeightHold, ReadFromTheSavedSettingBeforeTheFirstFrame) {
  for (const bool on : {false, true}) {
    FallingBus bus(0.0f, 0.0f, true);
    bus.built.store->setInt("settingflightassist", on ? 1 : 0);
    bus.steps(1);
    EXPECT_EQ(bus.heli->heightHold(), on);
  }
}
