// The speedometer, the wheels, and the wheeled-vehicle input's tilt steering reader.
#include <gtest/gtest.h>

#include "game/flight/rotate_tyres.h"
#include "game/flight/speedo_meter_working.h"
#include "game/flow/constants.h"
#include "game/flow/register_types.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheeled_vehicle.h"

using namespace sky;

namespace {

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

float signedAngle(float deg) { return deg > 180.0f ? deg - 360.0f : deg; }

}  // namespace

TEST(SpeedoMeterWorking, ShowsKilometresPerHourOfTheWholeVelocity) {
  struct Case {
    Vec3 velocity;
    const char* text;
    float needleZ;
  };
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
  EXPECT_EQ(s.speedo->shownKph(), 36.0f);
  EXPECT_EQ(s.speedo->shownSpeed(), 36);
}

TEST(SpeedoMeterWorking, KeepsTheSpeedWhilePaused) {
  SpeedoScene s;
  s.body->setVelocity(Vec3{0.0f, 0.0f, 20.0f});
  s.engine.runFrames(3);
  s.engine.time().setTimeScale(0.0f);
  s.engine.runFrames(3);
  EXPECT_EQ(s.label->text, "72");
}

TEST(rotateTyres, SpinsByItsSpeedEveryFrameAlsoWhilePaused) {
  Engine engine;
  SceneObject* wheel = engine.scene().create("Wheel");
  wheel->addComponent<rotateTyres>()->speed = 10.0f;
  engine.runFrames(3);
  EXPECT_NEAR(wheel->localEulerAngles().x, 30.0f, 1e-3f);
  engine.time().setTimeScale(0.0f);
  engine.runFrames(2);
  EXPECT_NEAR(wheel->localEulerAngles().x, 50.0f, 1e-3f);
  EXPECT_EQ(wheel->position(), Vec3(0.0f));
}

namespace {

struct DriveScene {
  explicit DriveScene(PlatformId platform) {
    TypeRegistry registry;
    registerFlowTypes(registry);  // tells the input where the tilt flag lives
    engine.setPlatform(platform);
    SceneObject* car = engine.scene().create("Car");
    car->addComponent<RigidBody>()->setUseGravity(false);
    vehicle = car->addComponent<WheeledVehicle>();
    drive = car->addComponent<VehicleInput>();
    drive->vehicle = refTo(vehicle);
    input->setAxis("Horizontal", -0.5f);
    input->setAcceleration(Vec3{0.3f, 0.0f, 0.0f});
  }
  ~DriveScene() { Constants::ClearFlags(); }
  static AssemblyConfig driveConfig() {
    AssemblyConfig c = AssemblyConfig::bare();
    c.input = c.physics = true;
    return c;
  }
  AssembledEngine built = assembleEngine(driveConfig());
  Engine& engine = *built;
  Input* input = built.input;
  WheeledVehicle* vehicle = nullptr;
  VehicleInput* drive = nullptr;
};

}  // namespace

TEST(VehicleInput, DesktopSteersByTheAxisUntilTiltIsChosen) {
  DriveScene d(PlatformId::Desktop);
  d.engine.runFrames(2);  // the second frame holds the first physics step
  EXPECT_FLOAT_EQ(d.drive->steeringInput, -0.5f);
  EXPECT_FLOAT_EQ(d.vehicle->steering(), -0.5f);
  EXPECT_FALSE(d.engine.log().contains("tilt controls"));
  Constants::tiltcontrol = true;
  d.engine.runFrames(2);
  EXPECT_TRUE(d.engine.log().contains("tilt controls"));
  EXPECT_FLOAT_EQ(d.drive->steeringInput, 0.3f);  // the frame step read the tilt
}

TEST(VehicleInput, PhonesLeaveTheStepAloneAndSteerByTilt) {
  for (PlatformId p : {PlatformId::Android, PlatformId::IOS}) {
    DriveScene d(p);
    d.drive->steeringInput = 0.25f;  // as a drive button set it
    d.engine.runFrames(2);
    EXPECT_FLOAT_EQ(d.drive->steeringInput, 0.25f);
    Constants::tiltcontrol = true;
    d.engine.runFrames(1);
    EXPECT_FLOAT_EQ(d.drive->steeringInput, 0.3f);
    EXPECT_FALSE(d.engine.log().contains("tilt controls"));
  }
}

TEST(VehicleInput, NothingToDriveLeavesTheInputAlone) {
  DriveScene d(PlatformId::Desktop);
  d.drive->vehicle.reset();
  Constants::tiltcontrol = true;
  d.engine.runFrames(2);
  EXPECT_EQ(d.drive->steeringInput, 0.0f);
  EXPECT_FALSE(d.engine.log().contains("tilt controls"));
}
