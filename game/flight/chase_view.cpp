#include "game/flight/chase_view.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/script_api.h"

namespace sky {

namespace {
constexpr float kDeg = 57.29577951308232f;
// Colliders that are not buildings (a traffic car, a lamp post) are stepped through; a city
// never puts more than a few of them on one short line.
constexpr int kMostStepsThrough = 8;
constexpr float kStepPast = 0.01f;

bool isBuilding(const RaycastHit& hit) {
  const SceneObject* o = hit.object.get();
  if (o != nullptr && o->compareTag("building")) return true;
  const Collider* c = hit.collider.get();
  return c != nullptr && c->object().compareTag("building");
}

// Distance along the ray to the first building within maxDistance, or a negative value.
float firstBuilding(PhysicsWorld& world, Vec3 origin, Vec3 dir, float maxDistance,
                    const RigidBody* ignore) {
  RaycastOptions opts;
  opts.hitTriggers = false;
  opts.ignoreBody = ignore;
  float travelled = 0.0f;
  for (int i = 0; i < kMostStepsThrough && travelled < maxDistance; ++i) {
    RaycastHit hit;
    if (!world.raycast(origin + dir * travelled, dir, maxDistance - travelled, hit, opts)) break;
    if (isBuilding(hit)) return travelled + hit.distance;
    travelled += hit.distance + kStepPast;
  }
  return -1.0f;
}
}  // namespace

SceneObject* ChaseView::busOf(const SceneObject& viewPoint) {
  SceneObject* campos = viewPoint.parent();
  if (campos == nullptr || campos->name() != "campos") return nullptr;
  return campos->parent();
}

float ChaseView::authoredPitch(const SceneObject& viewPoint) {
  const SceneObject* bus = busOf(viewPoint);
  const Quat frame = bus != nullptr ? bus->rotation() : Quat{1.0f, 0.0f, 0.0f, 0.0f};
  const Vec3 f = glm::inverse(frame) * viewPoint.forward();
  return -std::asin(math::clamp(f.y, -1.0f, 1.0f)) * kDeg;
}

void ChaseView::followPitch(const SceneObject& target, float dt) {
  const float wanted = authoredPitch(target);
  if (!std::isfinite(wanted)) return;
  pitch_ = pitchSet_ ? math::lerp(pitch_, wanted, math::clamp01(PitchFolowForce * dt)) : wanted;
  pitchSet_ = true;
  object().setLocalRotation(math::euler(pitch_, 0.0f, 0.0f));
}

void ChaseView::keepInFrontOfBuildings(SceneObject& bus, SceneObject& rigObj, float dt) {
  SceneObject& self = object();
  PhysicsWorld& world = game().physics();
  const Vec3 origin = bus.position();
  const Vec3 line = rigObj.position() - origin;
  const float full = math::length(line);
  if (!(full > 1e-3f) || !std::isfinite(full)) {
    self.setLocalPosition(Vec3{0.0f});
    pulledIn_ = false;
    return;
  }
  const Vec3 dir = line / full;
  const RigidBody* own = bus.getComponent<RigidBody>();
  const float wall = firstBuilding(world, origin, dir, full, own);
  // Out again gently once the way is clear; in at once, so no frame shows the inside of a wall.
  float reach = pulledIn_ ? math::lerp(reach_, full, math::clamp01(ReleaseSpeed * dt)) : full;
  if (wall >= 0.0f) reach = std::min(reach, std::max(wall - WallGap, 0.0f));
  if (reach >= full - 1e-3f) {
    self.setLocalPosition(Vec3{0.0f});
    pulledIn_ = false;
    return;
  }
  reach_ = reach;
  pulledIn_ = true;
  self.setPosition(origin + dir * reach);
}

void ChaseView::Shake() { shakeLeft_ = std::max(ShakeTime, 0.0f); }

void ChaseView::applyShake(float dt) {
  SceneObject& self = object();
  shakeLeft_ = std::max(shakeLeft_ - dt, 0.0f);
  const float span = ShakeTime > 0.0f ? ShakeTime : 1.0f;
  const float fade = shakeLeft_ / span;
  // Two unrelated frequencies, so the swing never settles into a line; squared fade, so it
  // dies out softly.
  const float t = span - shakeLeft_;
  const float amp = ShakeStrength * fade * fade;
  shakeOffset_ = Vec3{std::sin(t * 53.0f), std::sin(t * 41.0f + 1.3f), 0.0f} * amp;
  self.setLocalPosition(self.localPosition() + shakeOffset_);
}

void ChaseView::onAfterFrame() {
  // Take last frame's shake off first: where the camera stands is worked out without it.
  if (shakeOffset_ != Vec3{0.0f}) {
    object().setLocalPosition(object().localPosition() - shakeOffset_);
    shakeOffset_ = Vec3{0.0f};
  }
  const float realDt = time().unscaledDeltaTime();
  FollowTargetCamera* follow = rig.get();
  if (follow == nullptr && object().parent() != nullptr) {
    follow = object().parent()->getComponent<FollowTargetCamera>();
  }
  if (SceneObject* target = follow != nullptr ? follow->Target.get() : nullptr) {
    followPitch(*target, time().deltaTime());
    if (SceneObject* bus = busOf(*target)) {
      keepInFrontOfBuildings(*bus, follow->object(), time().deltaTime());
    }
  }
  if (shakeLeft_ > 0.0f) applyShake(realDt);
}

}  // namespace sky
