#pragma once
// ParticleEffect: what the renderer draws as a stream of particles (the boost flames). Emits
// while playing and live; particles already out fade over their lifetime after stop().
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sky {

template <class T>
class TypeBuilder;

class ParticleEffect : public Component {
 public:
  float rate = 20.0f;      // particles per second while emitting
  float lifetime = 0.5f;   // seconds a particle lives
  float speed = 4.0f;      // metres per second, along the object's forward
  float size = 0.2f;       // metres
  Color color{1.0f, 0.6f, 0.1f, 1.0f};
  bool playOnCreate = true;

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  // Emitting now: played, not stopped, and on a live component.
  bool isPlaying() const { return playing_ && isLive(); }

  void onEnable() override;

  static void reflect(TypeBuilder<ParticleEffect>& t);

 private:
  bool playing_ = false;
};

}  // namespace sky
