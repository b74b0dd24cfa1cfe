// The landing aid on the generated level: within 30 m of the goal pad (flat) its inset view
// shows, looking straight down on the bus with the pad's four markings and the bus inside the
// picture; beyond that, or while the goal is a take-off gate, it stays hidden; the chase rig's
// camera stays the main view throughout. And the altitude readout beside the speedometer.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "game/flight/altitude_readout.h"
#include "game/flight/hud_guide.h"
#include "game/flight/landing_aid.h"
#include "platform/look/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/text_label.h"
#include "tests/e2e/level_game.h"

namespace sky::test {
namespace {

constexpr float kDegToRad = 0.01745329252f;

class LandingAidOnLevel : public LevelOneFixture {
 protected:
  void SetUp() override {
    LevelOneFixture::SetUp();
    if (HasFatalFailure()) return;
    aid = scene().findPath("HUD/Guide")->getComponent<LandingAid>();
    ASSERT_NE(aid, nullptr);
    frame = scene().findPath("HUD/LandingAid");
    ASSERT_NE(frame, nullptr);
    SceneObject* camObject = scene().findPath("LandingAidCamera");
    ASSERT_NE(camObject, nullptr);
    view = camObject->getComponent<Camera>();
    ASSERT_NE(view, nullptr);
    main = activeCamera(scene());
    ASSERT_NE(main, nullptr);
    ASSERT_NE(main, view);
  }
  // The bus `distance` metres (flat) from `goal` at `height`, heading `yaw`; paused. It comes
  // there from over the roofs, as a flight to the goal does (low down, the take-off route's
  // gates lead until a stop has been the goal).
  void place(Vec3 goal, float distance, float height, float yaw = 30.0f) {
    g.engine->time().setTimeScale(0.0f);
    const float a = 200.0f * kDegToRad;
    RigidBody* body = bus->getComponent<RigidBody>();
    const Vec3 at{goal.x + std::sin(a) * distance, height, goal.z + std::cos(a) * distance};
    body->setRotation(math::euler(0.0f, yaw, 0.0f));
    body->setPosition({at.x, std::max(height, 40.0f), at.z});
    g.engine->runFrame();
    body->setPosition(at);
    g.engine->runFrame();
  }
  // Whether a world point shows inside the inset's square picture.
  bool inView(Vec3 world) const {
    const Vec3 p = view->object().inverseTransformPoint(world);
    if (p.z <= 0.0f) return false;
    const float t = std::tan(view->fov * 0.5f * kDegToRad);
    return std::abs(p.x / p.z) < t && std::abs(p.y / p.z) < t;
  }
  // Whether the bus's box lies between the inset's eye and a world point (slabs in the bus's
  // own space).
  bool hiddenByBus(Vec3 world) const {
    const BoxCollider* box = bus->getComponent<BoxCollider>();
    const Vec3 a = bus->inverseTransformPoint(view->object().position());
    const Vec3 b = bus->inverseTransformPoint(world);
    float t0 = 0.0f, t1 = 1.0f;
    for (int axis = 0; axis < 3; ++axis) {
      const float lo = box->center()[axis] - box->size()[axis] * 0.5f;
      const float hi = box->center()[axis] + box->size()[axis] * 0.5f;
      const float d = b[axis] - a[axis];
      if (std::abs(d) < 1e-6f) {
        if (a[axis] < lo || a[axis] > hi) return false;
        continue;
      }
      float ta = (lo - a[axis]) / d, tb = (hi - a[axis]) / d;
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      if (t0 > t1) return false;
    }
    return true;
  }
  LandingAid* aid = nullptr;
  SceneObject* frame = nullptr;
  Camera* view = nullptr;
  Camera* main = nullptr;
};

TEST_F(LandingAidOnLevel, ShowsWithin30MetresOfTheStopAndNotBeyond) {
  EXPECT_FALSE(aid->showing()) << "shown at the start, where the take-off gate leads";
  EXPECT_FALSE(frame->active());
  struct Case {
    float distance, height;
    bool shown;
  };
  const Case cases[] = {{60.0f, 30.0f, false}, {30.5f, 20.0f, false}, {29.5f, 20.0f, true},
                        {12.0f, 8.0f, true},   {0.0f, 1.0f, true},    {45.0f, 5.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " m");
    place(stop->position(), c.distance, c.height);
    ASSERT_EQ(scene().findPath("HUD/Guide")->getComponent<HudGuide>()->goal(), stop);
    EXPECT_EQ(aid->showing(), c.shown);
    EXPECT_EQ(frame->activeInTree(), c.shown);
    EXPECT_EQ(view->isActive(), c.shown);
    EXPECT_EQ(activeCamera(scene()), main) << "the inset took the main view";
  }
}

TEST_F(LandingAidOnLevel, LooksStraightDownOnTheBusAndThePadsFourMarkings) {
  const Vec3 before = main->object().position();
  struct Case {
    float distance, height;
    bool padClear;  // no part of the bus is over a marking: each one shows beside it
  };
  // Coming down on the pad, on it, just above it, and hovering high over its edge (where the
  // bus hides what lies under it, as it would from any view straight above).
  for (const Case c : {Case{28.0f, 17.0f, true}, Case{15.0f, 10.5f, true}, Case{0.0f, 1.8f, true},
                       Case{0.0f, 6.0f, true}, Case{4.0f, 5.0f, false}, Case{3.0f, 32.0f, false}}) {
    SCOPED_TRACE(std::to_string(c.distance) + " m off, " + std::to_string(c.height) + " m up");
    place(stop->position(), c.distance, c.height, stop->eulerAngles().y);  // lined up with the pad
    ASSERT_TRUE(aid->showing());
    const Vec3 f = view->object().forward();
    EXPECT_NEAR(f.y, -1.0f, 1e-3f) << "not straight down";
    const Vec3 eye = view->object().position();
    EXPECT_NEAR(eye.x, bus->position().x, 1e-3f);
    EXPECT_NEAR(eye.z, bus->position().z, 1e-3f);
    EXPECT_GT(eye.y, bus->position().y);
    EXPECT_TRUE(inView(bus->position())) << "the bus is out of the picture";
    // Never so close that the bus fills the picture: its length takes at most half of it.
    const float roof = bus->position().y + 1.6f;
    EXPECT_LT(9.0f / (2.0f * (eye.y - roof) * std::tan(view->fov * 0.5f * kDegToRad)), 0.5f);
    SceneObject* marks = stop->child(0)->findChild("Markings");
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->childCount(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_TRUE(marks->child(i)->activeInTree());
      EXPECT_TRUE(inView(marks->child(i)->position())) << marks->child(i)->name() << " is out of the picture";
      if (c.padClear) {
        EXPECT_FALSE(hiddenByBus(marks->child(i)->position())) << marks->child(i)->name() << " is under the bus";
      }
    }
  }
  // Paused, nothing else moved the rig: the aid never did.
  EXPECT_EQ(main->object().position(), before);
}

TEST_F(LandingAidOnLevel, ShowsOverTheSchoolAndGoesWhenTheStopIsServed) {
  place(stop->position(), 10.0f, 6.0f);
  ASSERT_TRUE(aid->showing());
  stop->child(1)->setActive(false);  // served: no goal until the school shows
  g.engine->runFrame();
  EXPECT_FALSE(aid->showing());
  EXPECT_FALSE(frame->activeInTree());
  SceneObject* school = scene().findPath("SchoolLastParking");
  ASSERT_NE(school, nullptr);
  school->setActive(true);
  place(school->position(), 20.0f, 10.0f);
  EXPECT_TRUE(aid->showing());
  EXPECT_TRUE(inView(bus->position()));
}

TEST(LandingAidMath, ViewPointKeepsTheGoalInAndStaysClearOfTheBus) {
  // 45 m off with a 50 degree view: high enough that 45 + 7 m fits in half the picture.
  const Vec3 far = LandingAid::viewPoint({3, 10, 4}, 0.0f, 45.0f, 50.0f, 7.0f, 6.0f);
  EXPECT_FLOAT_EQ(far.x, 3.0f);
  EXPECT_FLOAT_EQ(far.z, 4.0f);
  EXPECT_NEAR(far.y * std::tan(25.0f * kDegToRad), 52.0f, 1e-2f);
  // Right over the pad and high up: the clearance above the bus wins.
  const Vec3 over = LandingAid::viewPoint({0, 30, 0}, 0.0f, 0.0f, 50.0f, 7.0f, 6.0f);
  EXPECT_FLOAT_EQ(over.y, 36.0f);
}

TEST_F(LandingAidOnLevel, AltitudeReadoutShowsTheHeightOfTheBussUnderside) {
  const AltitudeReadout* alt = scene().findPath("HUD/Altitude")->getComponent<AltitudeReadout>();
  ASSERT_NE(alt, nullptr);
  auto shown = [&] { return scene().findPath("HUD/Altitude/Value")->getComponent<TextLabel>()->text; };
  place(stop->position(), 80.0f, 20.0f);
  const float under = AltitudeReadout::undersideHeight(*bus);
  EXPECT_LE(under, 20.0f);
  EXPECT_EQ(shown(), std::to_string(static_cast<int>(std::lround(under))) + " m");
  EXPECT_FLOAT_EQ(alt->shownMetres(), under);
  EXPECT_EQ(AltitudeReadout::altitudeLabel(-0.3f), "0 m");
  EXPECT_EQ(AltitudeReadout::altitudeLabel(12.6f), "13 m");
  EXPECT_EQ(AltitudeReadout::altitudeLabel(1e12f), "2147483647 m");
}

}  // namespace
}  // namespace sky::test
