#pragma once
// Turns the live scene into a FrameScene: every MeshLook on an active object, the active
// Camera and the insets, and the sparks of playing ParticleEffects (simulated here, since only the screen
// needs them; the game never reads a particle).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/frame_scene.h"

namespace sky {
class Scene;
class ParticleEffect;
class UiLayer;
}

namespace sky::render {

class SceneCollector {
 public:
  // dt: the frame's unscaled step, which moves the particles.
  void collect(const Scene& scene, float dt, FrameScene& out);
  // The live inset cameras whose screen area is shown, each at that UI object's rect.
  static void collectInsets(const Scene& scene, const UiLayer& ui, FrameScene& out);
  size_t liveParticles() const;
  // The city's dressing is built the first frame a new CityDressing is live, then kept.
  const std::shared_ptr<const CityMesh>& city() const { return city_; }

 private:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age;
  };
  struct Emitter {
    std::vector<Particle> particles;
    float owed = 0.0f;  // fractional particles carried to the next frame
    bool seen = false;
  };
  void stepParticles(ParticleEffect& fx, Emitter& em, float dt, std::vector<MeshInstance>& out);
  float random01();

  void collectCity(const Scene& scene, FrameScene& out);

  std::unordered_map<const ParticleEffect*, Emitter> emitters_;
  std::shared_ptr<const CityMesh> city_;
  uint64_t citySerial_ = 0;
  uint32_t seed_ = 12345;
};

}  // namespace sky::render
