/*
 * Adds the seven component types of this folder to the registry, each under a string equal to its
 * class name.
 */
#include "platform/anim/register_types.h"

#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/anim/cash_pop.h"
#include "platform/anim/crash_burst.h"
#include "platform/anim/particle_effect.h"
#include "platform/anim/person_figure.h"
#include "platform/anim/walk_swing.h"
#include "platform/data/field_codecs.h"

namespace sky {

void registerAnimTypes(TypeRegistry& registry) {
  // A new component needs its own line here, and its header included above.
  registry.add<Animator>("Animator");
  registry.add<Animation>("Animation");
  registry.add<ParticleEffect>("ParticleEffect");
  registry.add<CashPop>("CashPop");
  registry.add<CrashBurst>("CrashBurst");
  registry.add<PersonFigure>("PersonFigure");
  registry.add<WalkSwing>("WalkSwing");
}

}  // namespace sky
