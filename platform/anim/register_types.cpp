/*
 * Gives each animation component type its name in the registry; a new type in this module needs
 * its own line here.
 */
#include "platform/anim/register_types.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/particle_effect.h"
#include "platform/data/field_codecs.h"

namespace sky {

void registerAnimTypes(TypeRegistry& registry) {
  registry.add<Animator>("Animator");
  registry.add<Animation>("Animation");
  registry.add<ParticleEffect>("ParticleEffect");
}

}  // namespace sky
