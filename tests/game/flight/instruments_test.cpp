// The speedometer and the wheels.
#include <gtest/gtest.h>

#include "game/flight/rotate_tyres.h"
#include "game/flight/speedo_meter_working.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

using namespace sky;

namespace {

// The bus has neither gravity nor drag, so a velocity set by a test is still the same after
// several frames. The needle and the label are objects of their own, which the speedometer reaches
// through its two references.
struct SpeedoScene {
  SpeedoScene() {
    PhysicsWorld::of(engine);
    SceneObject* bus = engine.scene().create("Bus");
    body = bus->addComponent<RigidBody>();
    body->setUseGravity(false);
    body->setDrag(0.0f);
    speedo = bus->addComponent<SpeedoMeterWorking>();
    needle = engine.scene().create("Needle")->addComponent<Image>();
    label = engine.scene().create("Speed")->addComponent<TextLabel>();
    speedo->needleSprite = refTo(needle);
    speedo->sppedText = refTo(label);
  }
  Engine engine;
  RigidBody* body = nullptr;
  SpeedoMeterWorking* speedo = nullptr;
  Image* needle = nullptr;
  TextLabel* label = nullptr;
};

// Brings an angle above 180 down by a full turn, so that 324 compares as -36 with the negative
// needle angles in the tests.
float signedAngle(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

}  // namespace

TEST(SpeedoMeterWorking, ShowsKilometresPerHourOfTheWholeVelocity) {
  struct Case {
    Vec3 velocity;
    const char* text;
    float needleZ;
  };
  // The needle turns by minus one degree for each km/h: 10 m/s * 3.6 = 36 gives -36. The third
  // velocity has length 10 from 6 and 8, so it reads the same. The last case has a fraction: the
  // text is cut down to 9, not rounded to 10, while the needle keeps 9.99.
  const Case cases[] = {
      {Vec3{0.0f}, "0", 0.0f},
      {Vec3{10.0f, 0.0f, 0.0f}, "36", -36.0f},
      {Vec3{0.0f, -6.0f, 8.0f}, "36", -36.0f},  // sinking counts as speed
      {Vec3{0.0f, 0.0f, 9.99f / 3.6f}, "9", -9.99f},
  };
  for (const Case& c : cases) {
    SpeedoScene s;
    s.body->setVelocity(c.velocity);
    s.engine.runFrames(1);
    EXPECT_EQ(s.label->text, c.text);
    EXPECT_NEAR(signedAngle(s.needle->object().localEulerAngles().z), c.needleZ, 1e-3f);
  }
}

TEST(SpeedoMeterWorking, TenMetresPerSecondIsExactly36) {
  SpeedoScene s;
  s.body->setVelocity(Vec3{10.0f, 0.0f, 0.0f});
  s.engine.runFrames(1);
  // Compared without a tolerance, because the whole number is cut, not rounded: a float just under
  // 36 would show as 35.
  EXPECT_EQ(s.speedo->shownKph(), 36.0f);
  EXPECT_EQ(s.speedo->shownSpeed(), 36);
}

TEST(SpeedoMeterWorking, KeepsTheSpeedWhilePaused) {
  SpeedoScene s;
  s.body->setVelocity(Vec3{0.0f, 0.0f, 20.0f});
  s.engine.runFrames(3);
  s.engine.time().setTimeScale(0.0f);
  s.engine.runFrames(3);
  // 20 m/s * 3.6 = 72, and the three frames at time scale 0 must not bring it down to 0.
  EXPECT_EQ(s.label->text, "72");
}

TEST(rotateTyres, SpinsByItsSpeedEveryFrameAlsoWhilePaused) {
  Engine engine;
  SceneObject* wheel = engine.scene().create("Wheel");
  wheel->addComponent<rotateTyres>()->speed = 10.0f;
  engine.runFrames(3);
  // The speed is in degrees for each frame, with no frame time in it: three frames of 10 give 30,
  // and two more at time scale 0 give 50.
  EXPECT_NEAR(wheel->localEulerAngles().x, 30.0f, 1e-3f);
  engine.time().setTimeScale(0.0f);
  engine.runFrames(2);
  EXPECT_NEAR(wheel->localEulerAngles().x, 50.0f, 1e-3f);
  EXPECT_EQ(wheel->position(), Vec3(0.0f));
}

TEST(rotateTyres, TurnsExactlyAsRotateLocalWhileItsSpeedChanges) {
  Engine engine;
  SceneObject* wheel = engine.scene().create("Wheel");
  wheel->setLocalRotation(math::euler(0.0f, 30.0f, 5.0f));
  auto* spin = wheel->addComponent<rotateTyres>();
  SceneObject* twin = engine.scene().create("Twin");
  twin->setLocalRotation(wheel->localRotation());
  // Repeated speeds, changes, a reversal and a return to 50 are mixed, so that a turn kept from an
  // earlier speed would show up as a difference.
  for (float speed : {50.0f, 50.0f, 50.0f, 7.5f, 7.5f, -20.0f, 50.0f}) {
    spin->speed = speed;
    engine.runFrame();
    twin->rotateLocal(math::kRight, speed);
    const Quat a = wheel->localRotation(), b = twin->localRotation();
    // The components must be equal to the last bit, since a tolerance would hide rounding that
    // differs a little on each frame. The assert stops at the first speed that goes wrong.
    ASSERT_TRUE(a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z) << "after speed " << speed;
  }
}
