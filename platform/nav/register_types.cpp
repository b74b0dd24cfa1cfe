/*
 * Registers the navigation components under the type names given here as strings.
 */
#include "platform/nav/register_types.h"

#include "platform/nav/nav_agent.h"
#include "platform/nav/path_mover.h"

namespace sky {

void registerNavTypes(TypeRegistry& registry) {
  registry.add<NavAgent>("NavAgent");
  registry.add<PathMover>("PathMover");
}

}  // namespace sky
