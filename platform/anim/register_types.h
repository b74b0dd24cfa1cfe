#pragma once
namespace sky {
class TypeRegistry;
// Animator, Animation, ParticleEffect.
void registerAnimTypes(TypeRegistry& registry);
}  // namespace sky
