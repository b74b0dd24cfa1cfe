#pragma once
namespace sky {
class TypeRegistry;
// The game flags holder; also tells the wheeled-vehicle input where the tilt flag lives.
void registerFlowTypes(TypeRegistry& registry);
}  // namespace sky
