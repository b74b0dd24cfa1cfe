// The level's HUD on the generated scene: the speedometer shows the bus in play.
#include <string>

#include <gtest/gtest.h>

#include "game/flight/speedo_meter_working.h"
#include "platform/core/math.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text_label.h"
#include "tests/e2e/level_game.h"

namespace sky::test {
namespace {

class LevelHud : public ::testing::Test {
 protected:
  void start(int level, int vehicle) {
    g.store->setInt("levelno", level);
    g.store->setInt("vehicle", vehicle);
    ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
    g.engine->runFrames(2);
  }
  Scene& scene() { return g.engine->scene(); }
  std::string text(const std::string& path) {
    SceneObject* o = scene().findPath(path);
    const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
    return l != nullptr ? l->text : "<none>";
  }
  LevelGame g;
};

// Lift off and fly forward with the keys: the dial follows the bus's own speed.
TEST_F(LevelHud, SpeedometerShowsTheBusInPlayInFlight) {
  for (int vehicle : {0, 3}) {
    SCOPED_TRACE(vehicle);
    start(1, vehicle);
    // The dial has no speedometer of its own: it has no body to measure.
    EXPECT_EQ(scene().findPath("HUD/Speedometer")->getComponent<SpeedoMeterWorking>(), nullptr);
    SceneObject* bus = scene().findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    ASSERT_EQ(bus->name(), "bus" + std::to_string(vehicle));
    g.input->pressKey(Key::Space);
    g.engine->runFrames(150);
    g.input->pressKey(Key::W);
    g.engine->runFrames(90);
    const float kph = math::length(bus->getComponent<RigidBody>()->velocity()) * 3.6f;
    ASSERT_GT(kph, 10.0f);
    EXPECT_EQ(text("HUD/Speedometer/Speed"), std::to_string(math::toIntSaturated(kph)));
    float z = scene().findPath("HUD/Speedometer/NeedleRest/Needle")->localEulerAngles().z;
    EXPECT_NEAR(360.0f - z, kph, 0.01f);
    g.input->releaseKey(Key::Space);
    g.input->releaseKey(Key::W);
  }
}

}  // namespace
}  // namespace sky::test
