#pragma once
// CrashBurst: what a player sees where the bus hits a wall: a short spray of hot sparks and a
// puff of dark smoke, then gone within its lifetime. The crash offer stops game time, so it
// runs on unscaled time.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;
class Scene;

class CrashBurst : public Component {
 public:
  float lifetime = 0.9f;    // seconds until the object goes: the last smoke has faded
  float sparksFor = 0.25f;  // seconds the sparks emit
  float smokeFor = 0.45f;   // seconds the smoke emits

  // Creates a burst at `at`, the sparks thrown out along `normal` (upwards when it is zero).
  static SceneObject* spawn(Scene& scene, const Vec3& at, const Vec3& normal);

  void onFrame() override;
  float age() const { return age_; }

  static void reflect(TypeBuilder<CrashBurst>& t);

 private:
  float age_ = 0.0f;
};

}  // namespace sky
