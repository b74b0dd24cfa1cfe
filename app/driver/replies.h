#pragma once
// The pieces driver replies are made of, so every command writes numbers and errors alike.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/math.h"

namespace sky::app {

// A float as the shortest decimal that reads back the same (0.1f is 0.1, not 0.100000001);
// null when it is not finite.
nlohmann::json replyNumber(float v);
nlohmann::json replyVector(const Vec3& v);
nlohmann::json replyOk();
nlohmann::json replyError(const std::string& message);

}  // namespace sky::app
