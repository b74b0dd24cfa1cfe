// The axis and angle conventions, and the numeric helpers that must never give NaN.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/math.h"

using namespace sky;

TEST(Math, EulerConventions) {
  // Positive yaw turns the nose right, positive pitch tips it down, positive roll lowers the left.
  const Vec3 f1 = math::euler(0, 90, 0) * math::kForward;
  EXPECT_NEAR(f1.x, 1.0f, 1e-5f);
  const Vec3 f2 = math::euler(30, 0, 0) * math::kForward;
  EXPECT_LT(f2.y, 0.0f);
  const Vec3 r = math::euler(0, 0, 30) * math::kRight;
  EXPECT_GT(r.y, 0.0f);  // right side up, so the left side goes down
}

TEST(Math, EulerRoundTrip) {
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{350, 100, 5}, Vec3{45, 270, 300}}) {
    const Vec3 back = math::toEuler(math::euler(e));
    EXPECT_NEAR(back.x, e.x, 1e-3f);
    EXPECT_NEAR(back.y, e.y, 1e-3f);
    EXPECT_NEAR(back.z, e.z, 1e-3f);
  }
}

// The rotation composed step by step as glm does it, with a sine and cosine for every angle.
Quat eulerByAngleAxis(float pitch, float yaw, float roll) {
  constexpr float k = 0.017453292519943295f;
  return glm::angleAxis(yaw * k, math::kUp) * glm::angleAxis(pitch * k, math::kRight) *
         glm::angleAxis(roll * k, math::kForward);
}

TEST(Math, EulerKeepsEveryBitWhereAnAngleIsZero) {
  // Zero angles skip their sine and cosine: signed zeros, NaN and the rest must come out the same.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const float angles[] = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 12.0f, -12.0f, 359.9f, 1e-30f, 1e30f, nan, inf};
  for (float p : angles) {
    for (float y : angles) {
      for (float r : angles) {
        const Quat got = math::euler(p, y, r);
        const Quat want = eulerByAngleAxis(p, y, r);
        const float g[4] = {got.w, got.x, got.y, got.z}, w[4] = {want.w, want.x, want.y, want.z};
        EXPECT_EQ(std::memcmp(g, w, sizeof g), 0) << "euler(" << p << ", " << y << ", " << r << ")";
      }
    }
  }
}

TEST(Math, YawAloneIsTheYawOfTheFullEulerAngles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Level, tilted, straight up and down (where roll folds into yaw), not unit, and broken ones.
  const Quat cases[] = {math::euler(0, 37, 0),      math::euler(20, 200, -15), math::euler(90, 30, 10),
                        math::euler(-90, 300, 45),  math::euler(89.99f, 10, 5), Quat{2.0f, 0.3f, -1.0f, 0.5f},
                        Quat{0.0f, 0.0f, 0.0f, 0.0f}, Quat{nan, 0.0f, 1.0f, 0.0f}, Quat{-1.0f, -0.0f, 0.0f, -0.0f}};
  for (const Quat& q : cases) {
    const float got = math::toEulerYaw(q), want = math::toEuler(q).y;
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << got << " vs " << want;
  }
}

TEST(Math, HelpersNeverProduceNaN) {
  const Quat keep = math::euler(0, 40, 0);
  EXPECT_EQ(math::lookRotation(Vec3{0.0f}, math::kUp, keep), keep);
  const Quat up = math::lookRotation({0, 1, 0});
  EXPECT_FALSE(std::isnan(up.w) || std::isnan(up.x) || std::isnan(up.y) || std::isnan(up.z));
  const Quat s = math::slerp(keep, Quat{-keep.w, -keep.x, -keep.y, -keep.z}, 0.5f);
  EXPECT_FALSE(std::isnan(s.w));
  const Quat opposite = math::slerp(math::identity(), math::euler(0, 180, 0), 0.5f);
  EXPECT_FALSE(std::isnan(opposite.w));
  EXPECT_FALSE(std::isnan(math::toEuler(Quat{0, 0, 0, 0}).x));
}

TEST(Math, SaturatingConversions) {
  EXPECT_EQ(math::toIntSaturated(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(math::toIntSaturated(1e20), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(math::toIntSaturated(-1e20), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(math::toIntSaturated(-0.9), 0);
  EXPECT_EQ(math::addSaturated(std::numeric_limits<int32_t>::max() - 100, 500),
            std::numeric_limits<int32_t>::max());
}

TEST(Math, FloatArithmeticTheScriptsDependOn) {
  EXPECT_EQ(static_cast<int32_t>(10.0f * 3.6f), 36);
  float fill = 0.0f;
  for (int i = 0; i < 100; ++i) fill = math::clamp01(fill + 0.01f);
  EXPECT_LT(fill, 1.0f);
  fill = math::clamp01(fill + 0.01f);
  EXPECT_EQ(fill, 1.0f);
}
