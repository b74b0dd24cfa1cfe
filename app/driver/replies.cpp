#include "app/driver/replies.h"

#include <charconv>
#include <cmath>

namespace sky::app {

using nlohmann::json;

json replyNumber(float v) {
  if (!std::isfinite(v)) return nullptr;
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  double d = 0;
  std::from_chars(buf, p, d);
  return d;
}

json replyVector(const Vec3& v) { return json::array({replyNumber(v.x), replyNumber(v.y), replyNumber(v.z)}); }

json replyOk() { return json{{"ok", true}}; }

json replyError(const std::string& message) { return json{{"ok", false}, {"error", message}}; }

}  // namespace sky::app
