// A kept turn is the very quaternion angleAxis gives for the angle asked now.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "platform/core/turn_cache.h"

using namespace sky;

TEST(TurnCache, GivesAngleAxisBitForBitAsTheAngleChangesAndRepeats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Repeats keep the turn; every change, a signed zero's sign and a NaN included, makes it anew.
  const float angles[] = {50.0f, 50.0f, 10.0f, 0.0f, -0.0f, -0.0f, nan, nan, 50.0f, -360.5f, 1e-30f};
  for (const Vec3& axis : {math::kRight, math::kForward, Vec3{0.0f, 3.0f, 4.0f}}) {
    TurnCache cache(axis);
    for (float a : angles) {
      const Quat got = cache.by(a);
      const Quat want = math::angleAxis(a, axis);
      const float g[4] = {got.w, got.x, got.y, got.z}, w[4] = {want.w, want.x, want.y, want.z};
      EXPECT_EQ(std::memcmp(g, w, sizeof g), 0) << "angle " << a;
    }
  }
}
