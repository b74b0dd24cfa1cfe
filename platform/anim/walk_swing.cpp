#include "platform/anim/walk_swing.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/field_codecs.h"

namespace sky {

namespace {
constexpr float kTwoPi = 6.28318530718f;
// A walker that moves less than this in a frame is standing.
constexpr float kStillDistance = 1e-4f;
// How fast a limb settles once the walker stops: the share of the angle left after a second.
constexpr float kSettlePerSecond = 0.002f;

Animator* nearestAnimator(SceneObject& from) {
  for (SceneObject* o = &from; o != nullptr; o = o->parent()) {
    if (auto* a = o->getComponent<Animator>()) return a;
  }
  return nullptr;
}
}  // namespace

SceneObject* WalkSwing::walkerRoot() const {
  if (Animator* a = animator_.get()) return &a->object();
  return nullptr;
}

void WalkSwing::onFirstFrame() {
  if (Animator* a = nearestAnimator(object())) animator_ = refTo(a);
  if (SceneObject* root = walkerRoot()) lastRootPosition_ = root->position();
}

void WalkSwing::onFrame() {
  SceneObject* root = walkerRoot();
  if (root == nullptr) return;
  const Vec3 now = root->position();
  const float moved = glm::length(now - lastRootPosition_);
  lastRootPosition_ = now;
  const float dt = time().unscaledDeltaTime();
  // The move first: most walkers wait at their stop, and the flag is a look-up by name.
  const bool walking = moved > kStillDistance && animator_.get()->getBool("iswalk");
  if (walking) {
    cycle_ = std::fmod(cycle_ + cyclesPerSecond * dt, 1.0f);
    angle_ = swingDegrees * std::sin(kTwoPi * (cycle_ + phase));
  } else {
    // Frames mostly step alike: the settling share is worked out again only when the step changes.
    if (!(dt == settleDt_)) {
      settleDt_ = dt;
      settleShare_ = std::pow(kSettlePerSecond, dt);
    }
    angle_ *= settleShare_;
    if (std::fabs(angle_) < 0.01f) angle_ = 0.0f;
  }
  SceneObject& limb = object();
  if (applied_ && angle_ == appliedAngle_ && limb.localRotation() == appliedRotation_) return;
  limb.setLocalEulerAngles({angle_, 0.0f, 0.0f});
  applied_ = true;
  appliedAngle_ = angle_;
  appliedRotation_ = limb.localRotation();
}

void WalkSwing::reflect(TypeBuilder<WalkSwing>& t) {
  t.field("swingDegrees", &WalkSwing::swingDegrees)
      .field("cyclesPerSecond", &WalkSwing::cyclesPerSecond)
      .field("phase", &WalkSwing::phase);
}

}  // namespace sky
