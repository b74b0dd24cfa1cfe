// The bus's red-light check: the lines it writes approaching a stop line at red and at green.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/traffic/check_signal_for_player.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace sky;

namespace {
struct Approach {
  Engine engine;
  SceneObject* bus = nullptr;
  SceneObject* group = nullptr;

  explicit Approach(int lit) {
    PhysicsWorld::of(engine);
    group = engine.scene().create("group");
    for (int k = 0; k < 3; ++k) {
      engine.scene().create(k == 0 ? "red" : k == 1 ? "yellow" : "green", group)->setActive(k == lit);
    }
    SceneObject* line = engine.scene().create("StopLine", group);
    line->setTag("sigstop");
    line->setLocalPosition({0.0f, 1.5f, 20.0f});
    auto* box = line->addComponent<BoxCollider>();
    box->setSize({10.0f, 3.0f, 1.0f});
    box->setIsTrigger(true);
    bus = engine.scene().create("bus");
    auto* check = bus->addComponent<checkSignalForPlayer>();
    check->distance = 30.0f;
    check->distance1 = 10.0f;
  }
  // The lines of one frame with the bus at z.
  std::vector<std::string> frameAt(float z) {
    bus->setPosition({0.0f, 1.5f, z});
    engine.log().takeNew();
    engine.runFrame();
    return engine.log().takeNew();
  }
};
using Lines = std::vector<std::string>;
}  // namespace

TEST(CheckSignalForPlayer, ApproachingARedAndAGreenStopLine) {
  struct Case {
    int lit;
    Lines warned, judged;
  };
  for (const Case& c : {Case{0, {"stop now", "ruk jao"}, {"gameover"}},
                        Case{2, {"stop now", "gooooooooo"}, {"gameover not"}},
                        Case{1, {"stop now", "ready to go"}, {"gameover not"}}}) {
    SCOPED_TRACE(c.lit);
    Approach a(c.lit);
    EXPECT_EQ(a.frameAt(-20.0f), (Lines{"chalta reh", "chalta reh"}));  // 39.5 m: out of reach
    EXPECT_EQ(a.frameAt(-5.0f), c.warned);  // the warning ray reaches it; the judging ray misses
    EXPECT_EQ(a.frameAt(-4.0f), Lines{});   // already reported
    EXPECT_EQ(a.frameAt(12.0f), c.judged);  // 7.5 m: the judging ray too
    EXPECT_EQ(a.frameAt(13.0f), Lines{});
    // Past it, both rays miss: the flags clear and the road is clear again.
    EXPECT_EQ(a.frameAt(40.0f), (Lines{"chalta reh", "chalta reh"}));
    EXPECT_EQ(a.frameAt(-5.0f), c.warned);
  }
}
