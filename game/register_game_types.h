#pragma once
namespace sky {
class TypeRegistry;
// Every game script that scene data may name, from the one list of each subsystem.
void registerGameTypes(TypeRegistry& registry);
}  // namespace sky
