#pragma once
// The autopilot's hands on the flight controls: from what it sees of the bus (where it is and
// how it lies) it picks, frame by frame, the keys a player would hold: Space / C for the
// engine, W / S for the forward stick, and the yaw stick ("Horizontal1").
//
// It flies with the flight model's own numbers: the engine force moves by +0.1 per physics
// step with Space and -0.12 with C; the lift acceleration is engineForce * (1 - y / H) along
// the bus's up axis against gravity 9.81, H the bus's effective height; the forward stick moves
// by one step length per physics step and gives up to the bus's forward force along the nose.
// Those two differ from bus to bus (BusFlight, read from the bus in play). The engine force and
// the stick are not on screen, so it keeps its own count of what its presses did, step by step.
#include <cstdint>

#include "platform/core/math.h"

namespace sky {
class SceneObject;
}

namespace sky::autopilot {

// What the player sees of the bus after a frame.
struct BusView {
  Vec3 position{0.0f};
  Vec3 forward{0.0f, 0.0f, 1.0f};
  Vec3 up{0.0f, 1.0f, 0.0f};
};

// The controls to hold during the next frame.
struct Controls {
  bool lift = false;    // Space
  bool sink = false;    // C
  bool forward = false; // W
  bool back = false;    // S
  float yaw = 0.0f;     // the yaw stick: -1, 0 or +1
};

// The flight fields of the bus in play, as its flight model has them.
struct BusFlight {
  float forwardForce = 10.0f;     // m/s^2 along the nose at full stick
  float effectiveHeight = 100.0f; // the height where the lift is gone
};
// The bus's own flight fields, from its flight model (on it or below it); the defaults when it
// has none.
BusFlight busFlightOf(const SceneObject& bus);

enum class Goal {
  Hold,     // stay in the air over the target at cruise height
  Travel,   // climb, fly to the target, stop over it
  Land,     // come down on the target
  Grounded  // engine off, sit still
};

class FlightPilot {
 public:
  static constexpr float kGravity = 9.81f;
  static constexpr float kCruiseHeight = 34.0f;  // above every roof of the city

  // A new bus standing on the ground, engine off, that flies with `flight`.
  void reset(const BusView& bus, float fixedDt, const BusFlight& flight);
  // After a frame: what was seen and how many physics steps ran in it (with the last controls).
  void observe(const BusView& bus, int steps);
  // The controls for the next frame.
  Controls steer(Goal goal, Vec3 target);

  Vec3 velocity() const { return velocity_; }
  float engineForce() const { return engine_; }
  bool airborne() const { return airborne_; }
  // Down and still: the landing is over.
  bool settled() const { return settledSteps_ >= 10; }
  // Horizontal distance from the bus to a point.
  float distanceTo(Vec3 target) const;
  float groundHeight() const { return groundY_; }
  // The bus's stick went back to the centre without the pilot's keys (a crash).
  void stickCentred() { stick_ = 0.0f; }
  // Cruise higher than the roofs by this much more (after running into something tall).
  void setExtraHeight(float h) { extraHeight_ = h; }
  float extraHeight() const { return extraHeight_; }

 private:
  float engineFor(float verticalAccel) const;
  void pickEngine(float wanted, Controls& c) const;
  void pickStick(float wanted, Controls& c) const;
  void pickYaw(float wantedHeading, Controls& c) const;
  float heading() const;

  BusView bus_;
  Vec3 velocity_{0.0f};
  float yawRate_ = 0.0f;
  float yawAccel_ = 0.3f;  // learnt from how fast the yaw stick turns this bus
  float fixedDt_ = 0.02f;
  BusFlight flight_;
  float engine_ = 0.0f;
  float stick_ = 0.0f;     // forward deflection, -1..1
  float groundY_ = 0.0f;   // the bus's height when it stands on the ground
  bool airborne_ = false;
  int settledSteps_ = 0;
  Controls last_;
  bool haveView_ = false;
  float extraHeight_ = 0.0f;
};

}  // namespace sky::autopilot
