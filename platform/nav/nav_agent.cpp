/*
 * Holds the checked setters through which both code and data change an agent's settings.
 */
#include "platform/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_codecs.h"

namespace sky {

void NavAgent::setSpeed(float v) {
  if (std::isfinite(v)) speed_ = v;
}

void NavAgent::setAngularSpeed(float v) {
  // Infinity and NaN keep the old value; -30 becomes 0.
  if (std::isfinite(v)) angularSpeed_ = std::max(0.0f, v);
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
  t.property<float>("speed", &NavAgent::speed, &NavAgent::setSpeed)
      .property<float>("angularSpeed", &NavAgent::angularSpeed, &NavAgent::setAngularSpeed);
}

}  // namespace sky
