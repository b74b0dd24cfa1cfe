#pragma once
#include "platform/data/type_registry.h"

namespace sky {
void registerTrafficTypes(TypeRegistry& r);
}
