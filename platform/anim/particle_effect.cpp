/*
 * Starts emission on enable and exposes the effect's settings to reflection, with play and stop as
 * named methods.
 */
#include "platform/anim/particle_effect.h"

#include "platform/data/field_codecs.h"

namespace sky {

void ParticleEffect::onEnable() {
  // Enabling restarts a stopped effect; with playOnCreate off, the earlier state stays.
  if (playOnCreate) playing_ = true;
}

void ParticleEffect::reflect(TypeBuilder<ParticleEffect>& t) {
  t.field("rate", &ParticleEffect::rate)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("speed", &ParticleEffect::speed)
      .field("size", &ParticleEffect::size)
      .field("color", &ParticleEffect::color)
      .field("playOnCreate", &ParticleEffect::playOnCreate)
      .method("Play", &ParticleEffect::play)
      .method("Stop", &ParticleEffect::stop);
}

}  // namespace sky
