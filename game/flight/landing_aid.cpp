/*
 * Places a camera straight above the bus while the guide's goal is a stop or drop-off within
 * range, and otherwise hides the camera and its frame together. The guide supplies goal and
 * distance; the bus is found by its tag and looked up again when the kept one no longer fits.
 */
#include "game/flight/landing_aid.h"

#include <algorithm>
#include <cmath>

#include "game/flight/hud_guide.h"
#include "platform/core/scene.h"
#include "platform/look/camera.h"
#include "platform/script_api.h"

namespace sky {

namespace {
constexpr float kDegToRad = 0.01745329252f;
constexpr float kRadToDeg = 57.29577951f;
}  // namespace

Vec3 LandingAid::viewPoint(Vec3 bus, float goalHeight, float distance, float fovDeg, float margin,
                           float clearance) {
  // The limits keep the tangent above 0 for the division. With a 60 degree view, distance 10 and
  // margin 7 need 17 / 0.577, about 29.4 m above the goal; a bus 10 m above it raises that to 35
  // through a clearance of 25.
  const float halfTan = std::tan(std::clamp(fovDeg, 10.0f, 120.0f) * 0.5f * kDegToRad);
  const float overGoal = goalHeight + (std::max(distance, 0.0f) + margin) / halfTan;
  return Vec3{bus.x, std::max(overGoal, bus.y + clearance), bus.z};
}

void LandingAid::show(bool on) {
  showing_ = on;
  if (SceneObject* f = frame.get(); f != nullptr && f->active() != on) f->setActive(on);
  if (Camera* c = view.get(); c != nullptr && c->object().active() != on) c->object().setActive(on);
}

void LandingAid::onAfterFrame() {
  const HudGuide* g = guide.get();
  Camera* cam = view.get();
  SceneObject* b = bus_.get();
  if (b == nullptr || !b->activeInTree() || !b->compareTag("Player")) {
    b = game().scene().findWithTag("Player");
    bus_ = refTo(b);
  }
  const SceneObject* goal = g != nullptr ? g->goal() : nullptr;
  const bool pad = g != nullptr && (g->goalKind() == HudGuide::GoalKind::Stop ||
                                    g->goalKind() == HudGuide::GoalKind::DropOff);
  // A true pad implies a guide, so its distance can be read here.
  if (!pad || goal == nullptr || b == nullptr || cam == nullptr || g->goalDistance() > range) {
    show(false);
    return;
  }
  show(true);
  SceneObject& eye = cam->object();
  eye.setPosition(viewPoint(b->position(), goal->position().y, g->goalDistance(), cam->fov, margin, clearance));
  // Straight down, the bus's heading at the top of the picture.
  const Vec3 f = b->forward();
  // A nose pointing straight up or down has no heading, so yaw falls back to 0.
  const float yaw = f.x * f.x + f.z * f.z > 1e-8f ? std::atan2(f.x, f.z) * kRadToDeg : 0.0f;
  eye.setRotation(math::euler(90.0f, yaw, 0.0f));
}

}  // namespace sky
