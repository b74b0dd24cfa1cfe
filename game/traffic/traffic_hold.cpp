#include "game/traffic/traffic_hold.h"

#include <algorithm>
#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/data/field_codecs.h"
#include "platform/nav/path_mover.h"

namespace sky {

namespace {
constexpr const char* kSignal = "signal";
constexpr const char* kQueue = "queue";

// Every live car, for the spacing rule; cars of other engines are skipped by engine.
std::vector<TrafficHold*>& cars() {
  static std::vector<TrafficHold*> list;
  return list;
}

bool lampLit(const SceneObject* group, size_t lamp) {
  const SceneObject* l = group != nullptr ? group->child(lamp) : nullptr;
  return l != nullptr && l->activeSelf();
}
}  // namespace

void TrafficHold::reflect(TypeBuilder<TrafficHold>& t) {
  t.field("gap", &TrafficHold::gap).field("width", &TrafficHold::width);
}

PathMover* TrafficHold::mover() {
  if (mover_ == nullptr) mover_ = object().getComponent<PathMover>();
  return mover_;
}

void TrafficHold::onEnable() {
  if (!listed_) cars().push_back(this);
  listed_ = true;
}

void TrafficHold::unlist() {
  if (!listed_) return;
  auto& l = cars();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
  listed_ = false;
}

void TrafficHold::onDisable() { unlist(); }
TrafficHold::~TrafficHold() { unlist(); }

void TrafficHold::atStopLine(SceneObject* group) {
  if (!lampLit(group, 0)) return;  // yellow or green: drive on
  signalGroup_ = refTo(group);
  if (PathMover* m = mover()) m->hold(kSignal);
}

namespace {
// A heading flattened onto the ground; false when there is none.
bool flatHeading(const SceneObject& o, float& x, float& z) {
  const Vec3 f = o.forward();
  const float len = std::sqrt(f.x * f.x + f.z * f.z);
  if (len < 1e-6f) return false;
  x = f.x / len;
  z = f.z / len;
  return true;
}
}  // namespace

bool TrafficHold::inStrip(const TrafficHold& other) const {
  float fx = 0.0f, fz = 0.0f;
  if (!flatHeading(object(), fx, fz)) return false;
  const Vec3 rel = other.object().position() - object().position();
  const float along = rel.x * fx + rel.z * fz;
  const float side = std::fabs(rel.x * fz - rel.z * fx);
  return along > 0.0f && along <= gap && side < width;
}

bool TrafficHold::mustYieldTo(const TrafficHold& other) const {
  float ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f;
  if (!flatHeading(object(), ax, az) || !flatHeading(other.object(), bx, bz)) return false;
  const Vec3 rel = other.object().position() - object().position();
  const float cross = ax * bz - az * bx;
  if (std::fabs(cross) > 0.5f) {
    // Crossing paths: where the two headings meet, a metres ahead of this car and b ahead of
    // the other (negative once past). The one nearer the point goes first; a car still on the
    // point (b a little below 0) keeps it until its body has left.
    const float a = (rel.x * bz - rel.z * bx) / cross;
    const float b = (rel.x * az - rel.z * ax) / cross;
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
  bool blocked = false;
  Engine* mine = &engine();
  for (const TrafficHold* other : cars()) {
    if (other == this || &other->engine() != mine || !other->isLive()) continue;
    if (mustYieldTo(*other)) {
      blocked = true;
      break;
    }
  }
  if (blocked) {
    m->hold(kQueue);
  } else if (m->heldBy(kQueue)) {
    m->release(kQueue);
  }
}

}  // namespace sky
