#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autopilot/flight_pilot.h"
#include "app/game_setup.h"
#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"

namespace sky::autopilot {
namespace {

TEST(FlightPilot, ReadsTheFlightFieldsOfTheBusInPlay) {
  app::registerAllTypes();
  const SceneLoader loader(std::string(SKYBUS_SOURCE_DIR) + "/assets");
  struct Case {
    const char* bus;
    float forwardForce, effectiveHeight;  // as the bus's template has them
  };
  for (const Case& c : {Case{"bus0", 14.0f, 100.0f}, Case{"bus2", 13.0f, 100.0f},
                        Case{"bus3", 15.0f, 110.0f}, Case{"bus5", 16.0f, 120.0f}}) {
    std::shared_ptr<SceneObject> bus;
    std::string err;
    ASSERT_TRUE(loader.loadTemplate(c.bus, bus, err)) << err;
    const BusFlight f = busFlightOf(*bus);
    EXPECT_FLOAT_EQ(f.forwardForce, c.forwardForce) << c.bus;
    EXPECT_FLOAT_EQ(f.effectiveHeight, c.effectiveHeight) << c.bus;
  }
  // Something without a flight model flies with the model's defaults.
  const BusFlight none = busFlightOf(*SceneObject::make("Crate"));
  EXPECT_FLOAT_EQ(none.forwardForce, BusFlight{}.forwardForce);
  EXPECT_FLOAT_EQ(none.effectiveHeight, BusFlight{}.effectiveHeight);
}

// High over the city the lift left depends on the bus's effective height: with the engine at
// 10.8 and 16 m to come down, a bus whose lift ends at 100 m still needs more engine, one whose
// lift ends at 120 m already has too much.
TEST(FlightPilot, PicksTheEngineByTheBussOwnEffectiveHeight) {
  struct Case {
    float effectiveHeight;
    bool lift, sink;
  };
  for (const Case& c : {Case{100.0f, true, false}, Case{120.0f, false, true}}) {
    SCOPED_TRACE(c.effectiveHeight);
    FlightPilot pilot;
    const BusView view{Vec3{0.0f, 50.0f, 0.0f}};
    BusFlight flight;
    flight.effectiveHeight = c.effectiveHeight;
    pilot.reset(view, 0.02f, flight);
    ASSERT_TRUE(pilot.steer(Goal::Hold, view.position).lift);  // the engine starts at 0
    pilot.observe(view, 108);                                   // 108 steps of lift: 10.8
    ASSERT_NEAR(pilot.engineForce(), 10.8f, 1e-3f);
    const Controls next = pilot.steer(Goal::Hold, view.position);
    EXPECT_EQ(next.lift, c.lift);
    EXPECT_EQ(next.sink, c.sink);
  }
}

}  // namespace
}  // namespace sky::autopilot
