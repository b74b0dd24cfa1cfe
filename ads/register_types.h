#pragma once
namespace sky {
class TypeRegistry;
// The ads kit's components, by the names scene data uses.
void registerAdsTypes(TypeRegistry& registry);
}  // namespace sky
