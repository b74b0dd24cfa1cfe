#include "game/traffic/register_types.h"

#include "platform/data/type_registry.h"

#include "game/traffic/check_signal_for_player.h"
#include "game/traffic/check_signals.h"
#include "game/traffic/chowk_signal_manager.h"
#include "game/traffic/detect_player_ahead.h"
#include "game/traffic/signal_stop_line.h"
#include "game/traffic/traffic_hold.h"
#include "game/traffic/trafic_car_manager.h"

namespace sky {

void registerTrafficTypes(TypeRegistry& r) {
  r.add<ChowkSignalManager>("ChowkSignalManager");
  r.add<DetectPlayerAhead>("DetectPlayerAhead");
  r.add<checkSignals>("checkSignals");
  r.add<TraficCarManager>("TraficCarManager");
  r.add<checkSignalForPlayer>("checkSignalForPlayer");
  r.add<SignalStopLine>("SignalStopLine");
  r.add<TrafficHold>("TrafficHold");
}

}  // namespace sky
