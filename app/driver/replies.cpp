#include "app/driver/replies.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/core/number_text.h"

namespace sky::app {

using nlohmann::json;

json replyNumber(float v) {
  if (!std::isfinite(v)) return nullptr;
  // Through the float's shortest text, so the reply's double prints as that text too.
  const std::string text = shortestFloat(v);
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

json replyVector(const Vec3& v) { return json::array({replyNumber(v.x), replyNumber(v.y), replyNumber(v.z)}); }

json replyOk() { return json{{"ok", true}}; }

json replyError(const std::string& message) { return json{{"ok", false}, {"error", message}}; }

}  // namespace sky::app
