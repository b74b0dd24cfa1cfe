#pragma once
namespace sky {
class TypeRegistry;
// The wheeled vehicle and its input component.
void registerVehicleTypes(TypeRegistry& registry);
}  // namespace sky
