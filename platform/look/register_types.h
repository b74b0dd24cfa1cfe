#pragma once
namespace sky {
class TypeRegistry;
// MeshLook, Camera.
void registerLookTypes(TypeRegistry& registry);
}  // namespace sky
