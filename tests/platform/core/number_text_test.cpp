/*
 * Checks that numbers become the shortest text that still reads back as the same value. Finite
 * floats go both ways, to text and back through readBack; infinities, NaN and doubles are compared
 * as text only.
 */
#include "platform/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>

namespace sky {
namespace {

// The end check refuses text with anything left over after the number.
float readBack(const std::string& s) {
  float f = 0.0f;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), f);
  EXPECT_EQ(ec, std::errc{}) << s;
  EXPECT_EQ(end, s.data() + s.size()) << s;
  return f;
}

TEST(NumberText, ShortestFloatTable) {
  const float denormal = std::numeric_limits<float>::denorm_min();
  struct Case {
    float value;
    const char* text;
  };
  // The smallest denormal is about 1.4e-45, yet "1e-45" is enough to find it again.
  const Case cases[] = {
      {0.0f, "0"},           {-0.0f, "-0"},       {1.0f, "1"},
      {0.1f, "0.1"},         {1e-7f, "1e-07"},    {123456.7f, "123456.7"},
      {FLT_MAX, "3.4028235e+38"}, {denormal, "1e-45"}, {-2.5f, "-2.5"},
      {16777216.0f, "16777216"},
  };
  for (const Case& c : cases) {
    const std::string s = shortestFloat(c.value);
    EXPECT_EQ(s, c.text);
    const float back = readBack(s);
    EXPECT_EQ(back, c.value) << s;
    // -0 == 0 holds, so the sign needs its own check.
    EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << s;
  }
}

TEST(NumberText, NotFiniteFloats) {
  EXPECT_EQ(shortestFloat(std::numeric_limits<float>::infinity()), "inf");
  EXPECT_EQ(shortestFloat(-std::numeric_limits<float>::infinity()), "-inf");
  EXPECT_EQ(shortestFloat(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(NumberText, DoublesKeepTheirDigits) {
  EXPECT_EQ(shortestDouble(10.0), "10");
  EXPECT_EQ(shortestDouble(2.5), "2.5");
  EXPECT_EQ(shortestDouble(0.1), "0.1");
  EXPECT_EQ(shortestDouble(123456789.0), "123456789");
  // Floats of this size are 8 apart: 123456792 is 3 away, 123456784 is 5.
  EXPECT_EQ(shortestFloat(123456789.0f), "123456792");  // the nearest float
}

}  // namespace
}  // namespace sky
