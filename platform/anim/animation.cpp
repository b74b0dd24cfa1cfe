/*
 * Derives a motion's state from its start time and the game clock, so nothing has to be advanced
 * each frame. Enabling may start it, and disabling stops it.
 */
#include "platform/anim/animation.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/data/field_codecs.h"

namespace sky {

// Without a scene there is no clock to read, so the elapsed time comes out as 0.
double Animation::now() const {
  return object().scene() != nullptr ? engine().time().time() : start_;
}

void Animation::play() {
  if (object().scene() == nullptr || !object().activeInTree()) return;
  playing_ = true;
  start_ = now();
}

void Animation::stop() { playing_ = false; }

bool Animation::isPlaying() const {
  if (!playing_) return false;
  // Refusing a zero length also keeps fmod in playTime() from dividing by zero.
  if (loop) return length > 0.0f;
  return now() - start_ < static_cast<double>(length);
}

double Animation::playTime() const {
  if (!isPlaying()) return 0.0;
  const double t = now() - start_;
  return loop ? std::fmod(t, static_cast<double>(length)) : t;
}

void Animation::onEnable() {
  if (playAutomatically) play();
}

void Animation::onDisable() { stop(); }

void Animation::reflect(TypeBuilder<Animation>& t) {
  t.field("clip", &Animation::clip)
      .field("length", &Animation::length)
      .field("loop", &Animation::loop)
      .field("playAutomatically", &Animation::playAutomatically)
      .method("Play", &Animation::play)
      .method("Stop", &Animation::stop);
}

}  // namespace sky
