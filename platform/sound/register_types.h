#pragma once
namespace sky {
class TypeRegistry;
// SoundSource.
void registerSoundTypes(TypeRegistry& registry);
}  // namespace sky
