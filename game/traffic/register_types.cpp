#include "game/traffic/register_types.h"

#include "game/traffic/chowk_signal_manager.h"

namespace sky::game {

void registerTrafficTypes(TypeRegistry& r) { r.add<ChowkSignalManager>("ChowkSignalManager"); }

}  // namespace sky::game
