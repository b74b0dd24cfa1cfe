#pragma once
#include "platform/data/type_registry.h"

namespace sky::game {
void registerTrafficTypes(TypeRegistry& r);
}
