/*
 * When something enters the trigger, finds the car and the governing group, then passes the group
 * to the car's checkSignals and TrafficHold, whichever it has; without a group nothing is told.
 */
#include "game/traffic/signal_stop_line.h"

#include "game/traffic/check_signals.h"
#include "game/traffic/traffic_hold.h"
#include "platform/core/contact.h"
#include "platform/core/scene_object.h"

namespace sky {

void SignalStopLine::onTriggerBegin(const Collision& c) {
  SceneObject* car = c.bodyObject != nullptr ? c.bodyObject : c.object;
  if (car == nullptr) return;
  SceneObject* g = group.get() != nullptr ? group.get() : object().parent();
  if (g == nullptr) return;
  if (auto* watch = car->getComponent<checkSignals>()) watch->CheckSig(g);
  if (auto* hold = car->getComponent<TrafficHold>()) hold->atStopLine(g);
}

}  // namespace sky
