#pragma once
// Holds a traffic car through its path mover: at a stop line while that line's signal group
// shows red (released at green), and behind another car close in front of it, so cars queue
// and never drive through each other. The agent's speed is left alone: the car scripts reset
// it every frame, a hold they cannot undo.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/data/type_registry.h"

namespace sky {

class PathMover;

class TrafficHold : public Component {
 public:
  // Another car whose centre is within `gap` ahead and `width` to either side holds this one,
  // and so does one whose path crosses this car's within about `gap` and that is nearer there.
  float gap = 7.5f;
  float width = 3.2f;

  // The car reached the stop line of `group`: stop there while its red lamp is lit.
  void atStopLine(SceneObject* group);
  bool heldAtSignal() const { return signalGroup_.get() != nullptr; }

  void onEnable() override;
  void onDisable() override;
  void onPhysicsStep() override;
  ~TrafficHold() override;

  static void reflect(TypeBuilder<TrafficHold>& t);

 private:
  PathMover* mover();
  // `other` stands within gap ahead and width to either side.
  bool inStrip(const TrafficHold& other) const;
  bool mustYieldTo(const TrafficHold& other) const;
  void unlist();

  Ref<SceneObject> signalGroup_;
  PathMover* mover_ = nullptr;
  bool listed_ = false;
};

}  // namespace sky
