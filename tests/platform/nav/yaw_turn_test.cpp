// Turning an upright object about the vertical towards a flat heading by a bounded step.
#include "platform/nav/yaw_turn.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sky::testing {
namespace {

Quat yaw(float deg) { return math::angleAxis(deg, math::kUp); }
Vec3 headingAt(float deg) { return yaw(deg) * math::kForward; }
// The signed yaw of the object's forward axis, in degrees.
float yawOf(const Quat& q) {
  const Vec3 f = q * math::kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST(YawTurn, TurnsByTheStepTheShorterWayUntilTheRestFits) {
  struct Case {
    float from, to, step;
    YawTurn::Result result;
    float after;  // the yaw after a Partial turn
  };
  const Case cases[] = {
      {0, 90, 10, YawTurn::Result::Partial, 10},
      {0, -90, 10, YawTurn::Result::Partial, -10},
      {170, -170, 5, YawTurn::Result::Partial, 175},   // across the back, the short way
      {-170, 170, 5, YawTurn::Result::Partial, -175},
      {30, 35, 10, YawTurn::Result::Fits, 0},
      {0, 179, 180, YawTurn::Result::Fits, 0},          // half a circle reaches anything
      {0, 90, 0, YawTurn::Result::Partial, 0},          // no turn rate: stays put
  };
  YawTurn turn;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to << " by " << c.step);
    Quat rot = yaw(c.from);
    rot.x = 0.0f;  // an upright yaw, as the scene stores it
    rot.z = 0.0f;
    Vec3 flat = headingAt(c.to);
    flat.y = 0.0f;
    flat = glm::normalize(flat);
    const Quat before = rot;
    ASSERT_EQ(turn.turn(rot, flat, c.step), c.result);
    if (c.result == YawTurn::Result::Partial) {
      EXPECT_NEAR(yawOf(rot), c.after, 1e-3f);
      EXPECT_EQ(rot.x, 0.0f);
      EXPECT_EQ(rot.z, 0.0f);
      EXPECT_NEAR(glm::length(rot), 1.0f, 1e-6f);
    } else {
      EXPECT_EQ(rot, before);  // the caller faces the heading itself
    }
  }
}

TEST(YawTurn, LeavesATiltedRotationToTheGeneralTurn) {
  YawTurn turn;
  Quat rot = math::angleAxis(20.0f, math::kRight);
  const Quat before = rot;
  EXPECT_EQ(turn.turn(rot, {1, 0, 0}, 10.0f), YawTurn::Result::NotUpright);
  EXPECT_EQ(rot, before);
}

TEST(YawTurn, ManyStepsAddUpToTheWholeTurn) {
  YawTurn turn;
  Quat rot{1, 0, 0, 0};
  const Vec3 flat{1, 0, 0};
  int steps = 0;
  while (turn.turn(rot, flat, 2.4f) == YawTurn::Result::Partial) ++steps;
  // 90 degrees at 2.4 a step: 37 full steps, the last 1.2 degrees fit in the 38th.
  EXPECT_EQ(steps, 37);
  EXPECT_NEAR(yawOf(rot), 37 * 2.4f, 1e-3f);
}

}  // namespace
}  // namespace sky::testing
