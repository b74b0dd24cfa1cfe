#pragma once
// Holds a traffic car through its path mover: at a stop line while that line's signal group
// shows red (released at green), and behind another car close in front of it, so cars queue
// and never drive through each other. The agent's speed is left alone: the car scripts reset
// it every frame, a hold they cannot undo.
#include <cstdint>

#include "game/traffic/traffic_board.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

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

  // By the spots cached at each car's last look: must this car wait for `other`?
  bool mustYieldTo(const TrafficHold& other) const;

  void onEnable() override;
  void onDisable() override;
  void onPhysicsStep() override;
  ~TrafficHold() override;

  static void reflect(TypeBuilder<TrafficHold>& t);

 private:
  friend class TrafficBoard;
  PathMover* mover();
  // `other` stands within gap ahead and width to either side.
  bool inStrip(const TrafficHold& other) const;
  // How far away a car can be and still hold this one.
  float reach() const;
  // Reads the object's pose into the spot when it moved since the last read. Inline: every
  // car asks this of its neighbours each step, and they have almost never moved.
  bool look() {
    if (self_->poseVersion() == seenPose_) return false;
    read();
    return true;
  }
  void read();
  void unlist();

  Ref<SceneObject> signalGroup_;
  PathMover* mover_ = nullptr;
  TrafficBoard* board_ = nullptr;  // while listed
  // What a neighbour's check reads, side by side: where it stands, and whether it moved since.
  CarSpot spot_;
  uint64_t seenPose_ = ~uint64_t{0};
  Quat headingFrom_{1.0f, 0.0f, 0.0f, 0.0f};  // the rotation the spot's heading is from
  bool headingKnown_ = false;
  const SceneObject* self_ = nullptr;  // its object, set when listed
  uint64_t cellKey_ = 0;
  uint32_t cell_ = 0;  // the board's cell it is filed in, plus one; 0: not filed
  uint64_t round_ = 0;
};

}  // namespace sky
