// The wheeled-vehicle input's tilt steering reader.
#include <gtest/gtest.h>

#include "game/flow/constants.h"
#include "game/flow/register_types.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/vehicle/vehicle_input.h"
#include "platform/vehicle/wheeled_vehicle.h"

using namespace sky;

namespace {

// A car without gravity or ground, with an axis of -0.5 and a tilt of 0.3. The two differ in sign
// as well as size, so the resulting steering shows which source was read.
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
  // The tilt flag is static and outlives the scene; without this, a test or loop pass that turned
  // it on would change how the next one steers.
  ~DriveScene() { Constants::ClearFlags(); }
  static AssemblyConfig driveConfig() {
    AssemblyConfig c = AssemblyConfig::bare();
    c.input = c.physics = true;
    return c;
  }
  // Members are initialised in this order, so built has to stand before engine and input, which
  // are taken from it.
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
    // The axis still holds -0.5, so an unchanged 0.25 shows that the desktop axis reading did not
    // run here.
    EXPECT_FLOAT_EQ(d.drive->steeringInput, 0.25f);
    Constants::tiltcontrol = true;
    // One frame is enough for the tilt to replace the button's value.
    d.engine.runFrames(1);
    EXPECT_FLOAT_EQ(d.drive->steeringInput, 0.3f);
    EXPECT_FALSE(d.engine.log().contains("tilt controls"));
  }
}

// Without a vehicle neither source is read: steeringInput stays at 0 even though both the axis and
// the tilt hold other values and tilt is chosen.
TEST(VehicleInput, NothingToDriveLeavesTheInputAlone) {
  DriveScene d(PlatformId::Desktop);
  d.drive->vehicle.reset();
  Constants::tiltcontrol = true;
  d.engine.runFrames(2);
  EXPECT_EQ(d.drive->steeringInput, 0.0f);
  EXPECT_FALSE(d.engine.log().contains("tilt controls"));
}
