#pragma once
namespace sky {
class TypeRegistry;
// Level set-up, vehicle spawn, parking and passengers, markers, the checkpoint route.
void registerMissionTypes(TypeRegistry& registry);
}  // namespace sky
