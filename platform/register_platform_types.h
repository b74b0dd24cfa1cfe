#pragma once
namespace sky {
class TypeRegistry;
// Every engine component that scene data may name (bodies, colliders, UI, sound, looks...).
void registerPlatformTypes(TypeRegistry& registry);
}  // namespace sky
