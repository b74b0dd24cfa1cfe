#pragma once
#include "platform/data/type_registry.h"

namespace sky {
// NavAgent, PathMover.
void registerNavTypes(TypeRegistry& registry);
}  // namespace sky
