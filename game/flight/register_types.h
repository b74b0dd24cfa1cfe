#pragma once
namespace sky {
class TypeRegistry;
// The flight, camera, instrument and sound scripts.
void registerFlightTypes(TypeRegistry& registry);
}  // namespace sky
