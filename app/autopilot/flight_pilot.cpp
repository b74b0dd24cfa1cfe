#include "app/autopilot/flight_pilot.h"

#include <algorithm>
#include <cmath>

#include "game/flight/helicopter_controller.h"
#include "platform/core/scene_object.h"

namespace sky::autopilot {

namespace {

constexpr float kPi = 3.14159265f;

float wrapAngle(float a) {
  while (a > kPi) a -= 2.0f * kPi;
  while (a < -kPi) a += 2.0f * kPi;
  return a;
}

// Yaw of a direction on the ground: 0 along +z, growing towards +x (the nose turning right).
float bearingOf(float x, float z) { return std::atan2(x, z); }

float flatLength(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

}  // namespace

BusFlight busFlightOf(const SceneObject& bus) {
  BusFlight f;
  const auto* heli = bus.getComponent<HelicopterController>();
  if (heli == nullptr) heli = bus.getComponentInChildren<HelicopterController>(true);
  if (heli == nullptr) return f;
  f.forwardForce = heli->ForwardForce;
  f.effectiveHeight = heli->EffectiveHeight;
  return f;
}

void FlightPilot::reset(const BusView& bus, float fixedDt, const BusFlight& flight) {
  const float extra = extraHeight_;
  *this = FlightPilot{};
  extraHeight_ = extra;
  fixedDt_ = fixedDt > 0.0f ? fixedDt : 0.02f;
  flight_ = flight;
  bus_ = bus;
  groundY_ = bus.position.y;
  haveView_ = true;
}

float FlightPilot::heading() const { return bearingOf(bus_.forward.x, bus_.forward.z); }

float FlightPilot::distanceTo(Vec3 target) const {
  return flatLength(target - bus_.position);
}

void FlightPilot::observe(const BusView& bus, int steps) {
  if (!haveView_) {
    reset(bus, fixedDt_, flight_);
    return;
  }
  // Replay what the held controls did in each physics step of the frame, as the flight model
  // counts it: the engine first, then the stick's recentring and push.
  for (int i = 0; i < steps; ++i) {
    if (last_.lift) engine_ += HelicopterController::kLiftStep;
    if (last_.sink) engine_ = std::max(0.0f, engine_ - HelicopterController::kSpeedDownStep);
    float step = stick_ > 0.0f ? -fixedDt_ : stick_ < 0.0f ? fixedDt_ : 0.0f;
    if (airborne_) {
      if (last_.forward) step = fixedDt_;
      if (last_.back) step = -fixedDt_;
    }
    stick_ = std::clamp(stick_ + step, -1.0f, 1.0f);
  }
  if (steps > 0) {
    const float span = static_cast<float>(steps) * fixedDt_;
    const Vec3 v = (bus.position - bus_.position) / span;
    const float oldYaw = heading();
    const float newYaw = bearingOf(bus.forward.x, bus.forward.z);
    const float rate = wrapAngle(newYaw - oldYaw) / span;
    // How hard the yaw stick turns this bus: learnt while it is held.
    if (last_.yaw != 0.0f && airborne_) {
      const float accel = std::fabs(rate - yawRate_) / span;
      if (accel > 0.02f && accel < 20.0f) yawAccel_ = 0.9f * yawAccel_ + 0.1f * accel;
    }
    yawRate_ = rate;
    velocity_ = v;
    bus_ = bus;
  }
  const float above = bus_.position.y - groundY_;
  if (!airborne_ && above > 0.4f) airborne_ = true;
  // Down when low and no longer sinking; a fresh lift-off clears it again above.
  if (above < 0.35f && std::fabs(velocity_.y) < 0.25f && flatLength(velocity_) < 0.6f) {
    settledSteps_ += steps;
  } else if (steps > 0) {
    settledSteps_ = 0;
  }
}

float FlightPilot::engineFor(float verticalAccel) const {
  // As the flight model has it: a height of 0 leaves no lift, not 0/0.
  const float ratio = bus_.position.y / flight_.effectiveHeight;
  const float h = std::isnan(ratio) ? 1.0f : std::clamp(ratio, 0.0f, 1.0f);
  const float lift = std::max(0.2f, (1.0f - h) * std::max(0.2f, bus_.up.y));
  // The forward push follows the nose, which points down a little in forward flight.
  const float push = std::max(0.0f, stick_) * flight_.forwardForce * bus_.forward.y;
  return (verticalAccel + kGravity - push) / lift;
}

void FlightPilot::pickEngine(float wanted, Controls& c) const {
  if (engine_ < wanted - 0.5f * HelicopterController::kLiftStep) {
    c.lift = true;
  } else if (engine_ > wanted + 0.5f * HelicopterController::kSpeedDownStep) {
    c.sink = true;
  }
}

void FlightPilot::pickStick(float wanted, Controls& c) const {
  if (!airborne_) return;
  if (stick_ < wanted - 0.5f * fixedDt_) {
    c.forward = true;
  } else if (stick_ > wanted + 0.5f * fixedDt_) {
    c.back = true;
  }
}

void FlightPilot::pickYaw(float wantedHeading, Controls& c) const {
  if (!airborne_) return;
  const float err = wrapAngle(wantedHeading - heading());
  // The fastest turn that can still stop at the wanted heading.
  const float reach = std::sqrt(2.0f * std::max(0.05f, yawAccel_) * std::fabs(err)) * 0.7f;
  const float wantedRate = std::copysign(std::min(0.7f, reach), err);
  const float diff = wantedRate - yawRate_;
  if (std::fabs(err) < 0.02f && std::fabs(yawRate_) < 0.03f) return;
  if (diff > 0.03f) c.yaw = 1.0f;
  if (diff < -0.03f) c.yaw = -1.0f;
}

Controls FlightPilot::steer(Goal goal, Vec3 target) {
  Controls c;
  const Vec3 p = bus_.position;
  const float above = p.y - groundY_;

  if (goal == Goal::Grounded) {
    if (engine_ > 0.0f) c.sink = true;
    last_ = c;
    return c;
  }

  // ---- where to go on the ground plane ----
  Vec3 toTarget = target - p;
  toTarget.y = 0.0f;
  const float dist = flatLength(toTarget);
  const Vec3 dir = dist > 1e-4f ? toTarget / dist : Vec3{0.0f};
  // Climb before travelling, so the bus never crosses a roof low.
  const float cruise = kCruiseHeight + extraHeight_;
  const bool climbFirst = goal == Goal::Travel && dist > 6.0f && p.y < cruise - 4.0f;
  float speed = 0.0f;
  if (!climbFirst && goal != Goal::Hold) {
    speed = std::min({18.0f, std::sqrt(2.0f * 1.6f * std::max(0.0f, dist - 0.15f)), 0.9f * dist});
  }
  if (goal == Goal::Land && above > 3.0f) speed = std::min(speed, 1.5f);
  const Vec3 wantedV = dir * speed;
  Vec3 err = wantedV - Vec3{velocity_.x, 0.0f, velocity_.z};
  const Vec3 fwd = Vec3{bus_.forward.x, 0.0f, bus_.forward.z};
  const float fwdLen = flatLength(fwd);
  const Vec3 nose = fwdLen > 1e-4f ? fwd / fwdLen : Vec3{0.0f, 0.0f, 1.0f};

  float wantedHeading = heading();
  float along = 0.0f;
  if (speed > 2.5f) {
    // Point along the way, a little into the drift to take it out.
    const Vec3 side = err - dir * (err.x * dir.x + err.z * dir.z);
    const Vec3 aim = wantedV + side * 0.8f;
    wantedHeading = bearingOf(aim.x, aim.z);
    along = err.x * nose.x + err.z * nose.z;
  } else if (flatLength(err) > 0.2f) {
    // Slow: the push only acts along the nose, so turn it (or the tail) into the error.
    const float hE = bearingOf(err.x, err.z);
    const float hBack = bearingOf(-err.x, -err.z);
    wantedHeading = std::fabs(wrapAngle(hE - heading())) <= std::fabs(wrapAngle(hBack - heading()))
                        ? hE
                        : hBack;
    along = err.x * nose.x + err.z * nose.z;
  }
  // While climbing, turn the nose the way the leg will go.
  if (climbFirst && above > 3.0f) wantedHeading = bearingOf(dir.x, dir.z);
  const float headingErr = std::fabs(wrapAngle(wantedHeading - heading()));
  float stick = std::clamp(0.35f * along, -1.0f, 1.0f);
  if (headingErr > 0.6f && stick > 0.0f) stick = 0.0f;  // not while facing the wrong way
  pickStick(stick, c);
  pickYaw(wantedHeading, c);

  // ---- height ----
  float wantedY = cruise;
  if (goal == Goal::Land) wantedY = groundY_ - 0.5f;  // press on down to the pad
  float vUp = std::clamp(0.8f * (wantedY - p.y), -3.5f, 4.0f);
  if (goal == Goal::Land) {
    if (above < 5.0f) vUp = std::max(vUp, -1.2f);
    if (above < 1.5f) vUp = std::max(vUp, -0.6f);
    // Wait over the pad until the bus is right above it and nearly still.
    if (dist > 0.6f || flatLength(velocity_) > 0.6f) vUp = std::max(vUp, above > 4.0f ? 0.0f : 0.8f * (4.0f - above));
  }
  const float accel = std::clamp(2.0f * (vUp - velocity_.y), -4.0f, 4.0f);
  pickEngine(engineFor(accel), c);
  if (goal == Goal::Land && settled()) {
    c = Controls{};
    c.sink = engine_ > 0.0f;
  }
  last_ = c;
  return c;
}

}  // namespace sky::autopilot
