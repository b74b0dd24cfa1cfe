#include "game/traffic/traffic_hold.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/nav/path_mover.h"

namespace sky {

namespace {
constexpr const char* kSignal = "signal";
constexpr const char* kQueue = "queue";

bool lampLit(const SceneObject* group, size_t lamp) {
  const SceneObject* l = group != nullptr ? group->child(lamp) : nullptr;
  return l != nullptr && l->active();
}

// A heading flattened onto the ground; false when there is none.
bool flatHeading(const Quat& rotation, float& x, float& z) {
  const Vec3 f = rotation * math::kForward;
  const float len = std::sqrt(f.x * f.x + f.z * f.z);
  if (len < 1e-6f) return false;
  x = f.x / len;
  z = f.z / len;
  return true;
}
}  // namespace

PathMover* TrafficHold::mover() {
  if (mover_ == nullptr) mover_ = object().getComponent<PathMover>();
  return mover_;
}

void TrafficHold::onEnable() {
  if (board_ != nullptr) return;
  board_ = &TrafficBoard::of(game());
  self_ = &object();
  look();
  board_->join(this);
}

void TrafficHold::unlist() {
  TrafficBoard* b = board_;
  board_ = nullptr;
  TrafficBoard::leave(b, this);
}

void TrafficHold::onDisable() { unlist(); }
TrafficHold::~TrafficHold() { unlist(); }

void TrafficHold::atStopLine(SceneObject* group) {
  if (!lampLit(group, 0)) return;  // yellow or green: drive on
  signalGroup_ = refTo(group);
  if (PathMover* m = mover()) m->hold(kSignal);
}

void TrafficHold::read() {
  const SceneObject& o = object();
  const Vec3 p = o.position();
  spot_.x = p.x;
  spot_.z = p.z;
  spot_.placed = std::isfinite(p.x) && std::isfinite(p.z);
  // A car on a straight keeps its rotation to the bit: its heading is the one worked out.
  const Quat r = o.rotation();
  if (!headingKnown_ || !math::sameBits(r, headingFrom_)) {
    headingKnown_ = true;
    headingFrom_ = r;
    spot_.heading = flatHeading(r, spot_.hx, spot_.hz);
  }
  seenPose_ = o.poseVersion();  // read after the pose, which the read leaves clean
}

float TrafficHold::reach() const {
  // Crossing: a and b are each less than the larger of their bounds; along one street: within
  // the strip. NaN settings hold nobody and come out NaN here, which gathers no one.
  const float ahead = gap + 0.5f;
  const float crossing = std::max(1.0f, ahead) + std::max(width, ahead);
  const float strip = std::fabs(gap) + std::fabs(width);
  if (std::isnan(crossing) || std::isnan(strip)) return crossing + strip;
  // A little slack for the rounding in the rule itself.
  return std::max(crossing, strip) * 1.001f + 0.01f;
}

bool TrafficHold::inStrip(const TrafficHold& other) const {
  if (!spot_.heading) return false;
  const float fx = spot_.hx, fz = spot_.hz;
  const float relx = other.spot_.x - spot_.x, relz = other.spot_.z - spot_.z;
  const float along = relx * fx + relz * fz;
  const float side = std::fabs(relx * fz - relz * fx);
  return along > 0.0f && along <= gap && side < width;
}

bool TrafficHold::mustYieldTo(const TrafficHold& other) const {
  if (!spot_.heading || !other.spot_.heading) return false;
  const float ax = spot_.hx, az = spot_.hz, bx = other.spot_.hx, bz = other.spot_.hz;
  const float relx = other.spot_.x - spot_.x, relz = other.spot_.z - spot_.z;
  const float cross = ax * bz - az * bx;
  if (std::fabs(cross) > 0.5f) {
    // Crossing paths: where the two headings meet, a metres ahead of this car and b ahead of
    // the other (negative once past). The one nearer the point goes first; a car still on the
    // point (b a little below 0) keeps it until its body has left.
    const float a = (relx * bz - relz * bx) / cross;
    const float b = (relx * az - relz * ax) / cross;
    const float reach = gap + 0.5f;
    if (a > -1.0f && a < reach && b > -width && b < reach) {
      return b < a || (b == a && this < &other);
    }
    return inStrip(other) && !other.inStrip(*this);
  }
  // Along the same street: the car behind waits; two facing each other take turns by order.
  if (!inStrip(other)) return false;
  return !other.inStrip(*this) || this < &other;
}

void TrafficHold::onPhysicsStep() {
  PathMover* m = mover();
  if (m == nullptr) return;

  // The signal hold lasts until the group turns green (or is gone).
  if (signalGroup_.get() == nullptr) {
    if (m->heldBy(kSignal)) m->release(kSignal);
  } else if (lampLit(signalGroup_.get(), 2)) {
    signalGroup_ = {};
    m->release(kSignal);
  }

  // The queue hold: a car in front, or one that reaches the point where their paths cross first.
  // Only the cars filed near this one can be either; their spots are re-read when they moved.
  bool blocked = false;
  if (board_ != nullptr) {
    TrafficBoard& board = *board_;
    if (round_ == board.round) {
      // This car steps again: a new step, so re-read every car moved since.
      ++board.round;
      for (TrafficHold* car : board.cars()) {
        if (car->look()) board.refile(car);
      }
    }
    round_ = board.round;
    if (look()) board.refile(this);
    const float radius = spot_.placed ? reach() : -1.0f;
    // Filed anew only after the walk over the cells.
    std::vector<TrafficHold*>& moved = board.scratch;
    moved.clear();
    board.visitNear(*this, spot_.x, spot_.z, radius, [&](TrafficHold* other) {
      if (other == this) return false;
      // Re-reading a car that is not live changes nothing it decides: each round re-reads them all.
      if (other->look()) moved.push_back(other);
      // The cells reach further than the rule does: the cars beyond its reach (most of them
      // where the traffic is dense) are passed over before the costlier tests.
      const float dx = other->spot_.x - spot_.x, dz = other->spot_.z - spot_.z;
      if (!(dx * dx + dz * dz <= radius * radius) || !other->isLive()) return false;
      blocked = mustYieldTo(*other);
      return blocked;
    });
    for (TrafficHold* car : moved) board.refile(car);
  }
  if (blocked) {
    m->hold(kQueue);
  } else if (m->heldBy(kQueue)) {
    m->release(kQueue);
  }
}

}  // namespace sky
