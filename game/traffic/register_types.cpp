#include "game/traffic/register_types.h"

#include "game/traffic/check_signal_for_player.h"
#include "game/traffic/check_signals.h"
#include "game/traffic/chowk_signal_manager.h"
#include "game/traffic/detect_player_ahead.h"
#include "game/traffic/signal_stop_line.h"
#include "game/traffic/traffic_hold.h"
#include "game/traffic/trafic_car_manager.h"
#include "platform/data/field_codecs.h"

// What scene data may name in this folder, and how each type's fields and bindable methods
// are read from it: the one source here that compiles JSON, so the scripts compile none.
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

void checkSignalForPlayer::reflect(TypeBuilder<checkSignalForPlayer>& t) {
  t.field("distance", &checkSignalForPlayer::distance)
      .field("distance1", &checkSignalForPlayer::distance1)
      .field("detctSignal", &checkSignalForPlayer::detctSignal)
      .field("detctSignal1", &checkSignalForPlayer::detctSignal1);
}

void checkSignals::reflect(TypeBuilder<checkSignals>& t) {
  t.method("CheckSig", &checkSignals::CheckSig);
}

void ChowkSignalManager::reflect(TypeBuilder<ChowkSignalManager>& t) {
  t.field("signalChowkType", &ChowkSignalManager::signalChowkType)
      .field("greenLightDelay", &ChowkSignalManager::greenLightDelay)
      .field("YellowLightDelay", &ChowkSignalManager::YellowLightDelay)
      .field("RedLightDelay", &ChowkSignalManager::RedLightDelay);
}

void DetectPlayerAhead::reflect(TypeBuilder<DetectPlayerAhead>& t) {
  t.field("center", &DetectPlayerAhead::center)
      .field("left", &DetectPlayerAhead::left)
      .field("right", &DetectPlayerAhead::right)
      .field("prevspeed", &DetectPlayerAhead::prevspeed)
      .field("playerdetected", &DetectPlayerAhead::playerdetected);
}

void SignalStopLine::reflect(TypeBuilder<SignalStopLine>& t) {
  t.field("group", &SignalStopLine::group);
}

void TrafficHold::reflect(TypeBuilder<TrafficHold>& t) {
  t.field("gap", &TrafficHold::gap).field("width", &TrafficHold::width);
}

// Nothing to read from scene data: the component's presence is the mark.
void TraficCarManager::reflect(TypeBuilder<TraficCarManager>&) {}

}  // namespace sky
