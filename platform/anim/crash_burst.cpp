/*
 * Creates a short-lived object with two particle emitters and switches them off one after the
 * other before destroying the whole. spawn names the children "Sparks" and "Smoke", and onFrame
 * stops them through those same names. The age runs on unscaled time and decides every step.
 */
#include "platform/anim/crash_burst.h"

#include <cmath>

#include "platform/anim/particle_effect.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/data/field_codecs.h"

namespace sky {

namespace {
constexpr float kDeg = 57.29577951308232f;
// Hot sparks in the warm light colour, smoke in the slate of the roofs (docs/ART.md).
constexpr Color kSpark{1.0f, 0.76f, 0.35f, 1.0f};
constexpr Color kSmoke{0.37f, 0.42f, 0.47f, 0.8f};

// A missing child or effect is passed over, and stopping twice only clears the same flag, so
// onFrame can call this on every frame past the limit.
void stopEffect(SceneObject& root, const char* name) {
  if (SceneObject* o = root.findChild(name)) {
    if (auto* p = o->getComponent<ParticleEffect>()) p->stop();
  }
}
}  // namespace

SceneObject* CrashBurst::spawn(Scene& scene, const Vec3& at, const Vec3& normal) {
  SceneObject* root = scene.create("CrashBurst");
  root->setPosition(at);
  root->addComponent<CrashBurst>();
  const float len = math::length(normal);
  // A zero, tiny or non-finite normal cannot be normalised, so straight up stands in for it.
  const Vec3 out = len > 1e-4f && std::isfinite(len) ? normal / len : Vec3{0.0f, 1.0f, 0.0f};
  // Emitters shoot along their forward (+z): turn it onto `out`.
  const float yaw = std::atan2(out.x, out.z) * kDeg;
  // The clamp keeps rounding from pushing asin outside its domain, which would give NaN. Straight
  // up, out.y = 1, gives a pitch of -90, the same turn the smoke uses.
  const float pitch = -std::asin(math::clamp(out.y, -1.0f, 1.0f)) * kDeg;

  SceneObject* sparks = scene.create("Sparks", root);
  sparks->setLocalEulerAngles({pitch, yaw, 0.0f});
  auto* s = sparks->addComponent<ParticleEffect>();
  s->rate = 120.0f;
  s->lifetime = 0.3f;
  s->speed = 7.0f;
  s->size = 0.12f;
  s->color = kSpark;

  SceneObject* smoke = scene.create("Smoke", root);
  smoke->setLocalEulerAngles({-90.0f, 0.0f, 0.0f});  // rises
  auto* k = smoke->addComponent<ParticleEffect>();
  k->rate = 30.0f;
  k->lifetime = 0.4f;
  k->speed = 1.5f;
  k->size = 0.9f;
  k->color = kSmoke;
  return root;
}

void CrashBurst::onFrame() {
  SceneObject& self = object();
  age_ += time().unscaledDeltaTime();
  if (age_ >= lifetime) {
    self.destroy();
    return;
  }
  if (age_ >= sparksFor) stopEffect(self, "Sparks");
  // By default the last smoke starts at 0.45 and lives 0.4, so it is gone by 0.85, inside the
  // lifetime of 0.9.
  if (age_ >= smokeFor) stopEffect(self, "Smoke");
}

void CrashBurst::reflect(TypeBuilder<CrashBurst>& t) {
  t.field("lifetime", &CrashBurst::lifetime)
      .field("sparksFor", &CrashBurst::sparksFor)
      .field("smokeFor", &CrashBurst::smokeFor);
}

}  // namespace sky
