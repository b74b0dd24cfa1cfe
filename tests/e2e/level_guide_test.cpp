// The HUD's guide on the generated level: the arrow and distance for goals at known bearings,
// which goal it shows when, the all-aboard message, and the beacons over the goals.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/flight/hud_guide.h"
#include "platform/core/math.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text_label.h"
#include "tests/e2e/level_game.h"

namespace sky::test {
namespace {

constexpr float kDegToRad = 0.01745329252f;

class LevelGuide : public LevelOneFixture {
 protected:
  void SetUp() override {
    LevelOneFixture::SetUp();
    if (HasFatalFailure()) return;
    guide = scene().findPath("HUD/Guide")->getComponent<HudGuide>();
    ASSERT_NE(guide, nullptr);
  }
  std::string text(const std::string& path) {
    SceneObject* o = scene().findPath(path);
    const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
    return l != nullptr ? l->text : "<none>";
  }
  // The arrow's turn as a signed angle, counter-clockwise positive as the data holds it.
  float arrowZ() {
    float z = scene().findPath("HUD/Guide/Arrow")->localEulerAngles().z;
    return z > 180.0f ? z - 360.0f : z;
  }
  // Puts the bus `distance` metres from `goal`, which then lies `bearing` degrees to the right
  // of a camera looking along `yaw` (pitched down a little), and draws one frame paused.
  void place(Vec3 goal, float yaw, float bearing, float distance, float height = 40.0f) {
    g.engine->time().setTimeScale(0.0f);
    const float a = (yaw + bearing) * kDegToRad;
    const Vec3 p{goal.x - std::sin(a) * distance, height, goal.z - std::cos(a) * distance};
    bus->getComponent<RigidBody>()->setPosition(p);
    Camera* cam = activeCamera(scene());
    ASSERT_NE(cam, nullptr);
    // The drawn camera rides the rig with a pitch of its own: turn the rig.
    SceneObject* rig = cam->object().parent() != nullptr ? cam->object().parent() : &cam->object();
    rig->setRotation(math::euler(0.0f, yaw, 0.0f));
    g.engine->runFrame();
  }
  HudGuide* guide = nullptr;
};

TEST_F(LevelGuide, ArrowTurnsByMinusTheBearingAndTheDistanceIsInWholeMetres) {
  struct Case {
    float yaw, bearing, distance;
    const char* shown;
  };
  const Case cases[] = {
      {0.0f, 0.0f, 50.0f, "50 m"},      // straight ahead
      {30.0f, 90.0f, 123.4f, "123 m"},  // to the right: clockwise
      {-60.0f, -90.0f, 10.0f, "10 m"},  // to the left: counter-clockwise
      {200.0f, 45.0f, 80.6f, "81 m"},
      {90.0f, 170.0f, 250.0f, "250 m"}, // nearly behind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    place(stop->position(), c.yaw, c.bearing, c.distance);
    EXPECT_EQ(guide->goalKind(), HudGuide::GoalKind::Stop);
    EXPECT_NEAR(arrowZ(), -c.bearing, 0.05f);
    EXPECT_EQ(text("HUD/Guide/Distance"), c.shown);
    EXPECT_EQ(text("HUD/Guide/Goal"), "STOP");
  }
}

TEST(HudGuideMath, BearingIsAgainstTheFlatViewAndDistanceIsHorizontal) {
  struct Case {
    Vec3 from, goal, forward, up;
    float bearing;
  };
  const Vec3 up = math::kUp;
  const Case cases[] = {
      {{0, 0, 0}, {0, 50, 10}, {0, 0, 1}, up, 0.0f},         // height does not count
      {{0, 0, 0}, {10, 0, 0}, {0, -0.5f, 0.8f}, up, 90.0f},  // the view's pitch does not count
      {{5, 0, 5}, {5, 0, -5}, {1, 0, 0}, up, 90.0f},
      {{0, 0, 0}, {-3, 0, -3}, {0, 0, 1}, up, -135.0f},
      {{0, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 90.0f},  // straight down: the picture's top
      {{2, 0, 2}, {2, 9, 2}, {0, 0, 1}, up, 0.0f},           // right above: ahead
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(HudGuide::bearing(c.from, c.goal, c.forward, c.up), c.bearing, 1e-3f);
  }
  EXPECT_FLOAT_EQ(HudGuide::flatDistance({0, 0, 0}, {3, 40, 4}), 5.0f);
  EXPECT_EQ(HudGuide::distanceLabel(0.4f), "0 m");
  EXPECT_EQ(HudGuide::distanceLabel(99.5f), "100 m");
  EXPECT_EQ(HudGuide::distanceLabel(1e12f), "2147483647 m");
}

// On the ground the take-off gate leads; over the roofs the open stop; once served the stop
// is no goal; the drop-off point when it shows, with the message that then fades away.
TEST_F(LevelGuide, GoalFollowsTheLevel) {
  SceneObject* gate1 = scene().findPath("TakeoffRoute/Gate1");
  EXPECT_EQ(guide->goalKind(), HudGuide::GoalKind::Gate);
  EXPECT_EQ(guide->goal(), gate1);
  EXPECT_EQ(text("HUD/Guide/Distance"), "0 m");
  EXPECT_EQ(text("HUD/Guide/Goal"), "FLY UP");  // the first gate hangs over the start
  place(gate1->position(), 0.0f, 30.0f, 20.0f, 2.0f);
  EXPECT_EQ(guide->goal(), gate1);
  EXPECT_EQ(text("HUD/Guide/Goal"), "TAKE OFF");

  place(stop->position(), 0.0f, 20.0f, 60.0f, 30.0f);
  EXPECT_EQ(guide->goal(), stop);

  stop->child(1)->setActive(false);  // what serving the stop does to its marker
  g.engine->runFrame();
  EXPECT_EQ(guide->goalKind(), HudGuide::GoalKind::None);
  EXPECT_FALSE(scene().findPath("HUD/Guide/Arrow")->active());
  EXPECT_EQ(text("HUD/Guide/Distance"), "");

  SceneObject* school = scene().findPath("SchoolLastParking");
  SceneObject* message = scene().findPath("HUD/Guide/Message");
  EXPECT_FALSE(message->active());
  school->setActive(true);  // what the last boarding does
  place(school->position(), 0.0f, -45.0f, 30.0f);
  EXPECT_EQ(guide->goal(), school);
  EXPECT_TRUE(scene().findPath("HUD/Guide/Arrow")->active());
  EXPECT_NEAR(arrowZ(), 45.0f, 0.05f);
  EXPECT_EQ(text("HUD/Guide/Goal"), "SCHOOL");
  EXPECT_TRUE(message->activeInTree());
  EXPECT_EQ(message->getComponent<TextLabel>()->text, "All aboard: fly to the school");
  // Paused, the message waits; in play it fades and goes by itself (the bus held in the air).
  g.engine->runFrames(300);
  bus->getComponent<RigidBody>()->setIsKinematic(true);
  EXPECT_TRUE(message->active());
  g.engine->time().setTimeScale(1.0f);
  g.engine->runFrames(60 * 3 + 30);
  EXPECT_TRUE(message->active());
  EXPECT_LT(message->getComponent<TextLabel>()->color.a, 1.0f);
  g.engine->runFrames(60);
  EXPECT_FALSE(message->active());
}

// Once over the roofs the route's gates never lead again, though none was flown through: back
// low down and after the stop is served the arrow does not turn back to the take-off.
TEST_F(LevelGuide, TheTakeOffRouteLeadsOnlyUntilTheBusHasClimbed) {
  place(stop->position(), 0.0f, 10.0f, 80.0f, 5.0f);
  EXPECT_EQ(guide->goalKind(), HudGuide::GoalKind::Gate) << "low down at first, the route leads";
  place(stop->position(), 0.0f, 10.0f, 80.0f, 30.0f);
  EXPECT_EQ(guide->goal(), stop);
  place(stop->position(), 0.0f, 10.0f, 15.0f, 3.0f);
  EXPECT_EQ(guide->goal(), stop);
  stop->child(1)->setActive(false);  // served
  g.engine->runFrame();
  EXPECT_NE(guide->goalKind(), HudGuide::GoalKind::Gate);
  EXPECT_TRUE(scene().findPath("TakeoffRoute/Gate1")->activeInTree());
}

TEST_F(LevelGuide, BeaconsOverTheGoalsWearColoursNothingElseUses) {
  SceneObject* school = scene().findPath("SchoolLastParking");
  school->setActive(true);
  std::set<std::string> beaconColours;
  auto key = [](const Color& c) {
    return std::to_string(std::lround(c.r * 255)) + "," + std::to_string(std::lround(c.g * 255)) + "," +
           std::to_string(std::lround(c.b * 255));
  };
  for (SceneObject* goal : {stop, school}) {
    SceneObject* beacon = goal->child(1)->findChild("Beacon");
    ASSERT_NE(beacon, nullptr) << goal->name();
    EXPECT_TRUE(beacon->activeInTree());
    const MeshLook* look = beacon->getComponent<MeshLook>();
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->throughFog);
    EXPECT_GE(look->size.y, 100.0f);
    EXPECT_GT(beacon->position().y - look->size.y / 2.0f, 22.0f);  // above every roof
    beaconColours.insert(key(look->color));
  }
  EXPECT_EQ(beaconColours.size(), 2u);  // the stop's and the school's differ
  for (SceneObject* o : scene().allObjects()) {
    if (o->name() == "Beacon") continue;
    for (const auto& c : o->components()) {
      const auto* look = dynamic_cast<const MeshLook*>(c.get());
      if (look == nullptr) continue;
      EXPECT_EQ(beaconColours.count(key(look->color)), 0u) << o->path();
      if (look->emissive) {
        EXPECT_EQ(beaconColours.count(key(look->emissiveColor)), 0u) << o->path();
      }
    }
  }
}

}  // namespace
}  // namespace sky::test
