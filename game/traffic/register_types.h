#pragma once
namespace sky {
class TypeRegistry;
// Crossroad signals, traffic cars and the red-light check.
void registerTrafficTypes(TypeRegistry& registry);
}  // namespace sky
