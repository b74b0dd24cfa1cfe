#include "platform/core/number_text.h"

#include <charconv>

namespace sky {
namespace {

// 32 characters hold the longest shortest form of a double ("-2.2250738585072014e-308").
template <class T>
std::string shortest(T v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc{} ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::string shortestFloat(float v) { return shortest(v); }
std::string shortestDouble(double v) { return shortest(v); }

}  // namespace sky
