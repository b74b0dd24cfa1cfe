#include "game/traffic/register_types.h"

#include "game/traffic/chowk_signal_manager.h"

namespace sky {

void registerTrafficTypes(TypeRegistry& r) { r.add<ChowkSignalManager>("ChowkSignalManager"); }

}  // namespace sky
