#include "game/flight/hud_guide.h"

#include <cmath>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/look/camera.h"
#include "platform/script_api.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace sky {

namespace {

constexpr float kRadToDeg = 57.29577951f;

// A stop still waiting to be served: shown, with its marker (child 1) up and its walkers.
bool openStop(const SceneObject& stop) {
  if (!stop.activeInTree() || stop.childCount() < 2 || stop.findChild("passenger") == nullptr) return false;
  return stop.child(1)->active();
}

}  // namespace

float HudGuide::bearing(Vec3 from, Vec3 goal, Vec3 viewForward, Vec3 viewUp) {
  Vec3 look{viewForward.x, 0.0f, viewForward.z};
  // Looking straight down, the top of the picture is where the view faces.
  if (look.x * look.x + look.z * look.z < 1e-8f) look = Vec3{viewUp.x, 0.0f, viewUp.z};
  const float dx = goal.x - from.x, dz = goal.z - from.z;
  if (dx * dx + dz * dz < 1e-8f || look.x * look.x + look.z * look.z < 1e-8f) return 0.0f;
  // Headings grow from +z towards +x: a turn to the right.
  float b = (std::atan2(dx, dz) - std::atan2(look.x, look.z)) * kRadToDeg;
  if (b > 180.0f) b -= 360.0f;
  if (b < -180.0f) b += 360.0f;
  return b;
}

float HudGuide::flatDistance(Vec3 from, Vec3 goal) {
  return std::hypot(goal.x - from.x, goal.z - from.z);
}

int32_t HudGuide::wholeMetres(float metres) {
  return math::toIntSaturated(std::round(static_cast<double>(metres)));
}

std::string HudGuide::distanceLabel(float metres) { return std::to_string(wholeMetres(metres)) + " m"; }

void HudGuide::onCreate() {
  // The level set-up takes the opened stops out of the container before the first frame.
  stops_.clear();
  if (const SceneObject* container = parkingpos.get()) {
    for (const auto& s : container->children()) stops_.push_back(refTo(s.get()));
  }
  if (const TextLabel* m = message.get()) {
    messageAlpha_ = m->color.a;
    if (const Image* backing = m->object().getComponent<Image>()) backingAlpha_ = backing->color.a;
  }
}

void HudGuide::onFirstFrame() { cameras_ = allCameras(game().scene()); }

SceneObject* HudGuide::player() {
  SceneObject* b = bus_.get();
  if (b == nullptr || !b->activeInTree() || !b->compareTag("Player")) {
    b = game().scene().findWithTag("Player");
    bus_ = refTo(b);
  }
  return b;
}

SceneObject* HudGuide::pickGoal(const SceneObject& bus, GoalKind& kind) {
  if (SceneObject* d = dropOff.get(); d != nullptr && d->activeInTree()) {
    kind = GoalKind::DropOff;
    return d;
  }
  // The stop being flown to stays the goal until it is served, so the arrow never flips
  // between two stops half way.
  SceneObject* current = goal_.get();
  if (kind_ == GoalKind::Stop && current != nullptr && openStop(*current)) {
    kind = GoalKind::Stop;
    return current;
  }
  SceneObject* nearest = nullptr;
  float best = 0.0f;
  for (const Ref<SceneObject>& ref : stops_) {
    SceneObject* s = ref.get();
    if (s == nullptr || !openStop(*s)) continue;
    const float d = flatDistance(bus.position(), s->position());
    if (nearest == nullptr || d < best) {
      nearest = s;
      best = d;
    }
  }
  // Right after take-off the route's gate leads the way up, until the bus has once been over
  // the roofs or flown to a goal: after that a gate left behind never turns the arrow back.
  if (bus.position().y >= clearHeight || kind_ == GoalKind::Stop || kind_ == GoalKind::DropOff) {
    routeDone_ = true;
  }
  if (!routeDone_) {
    for (const Ref<SceneObject>& ref : gates) {
      SceneObject* g = ref.get();
      if (g != nullptr && g->activeInTree()) {
        kind = GoalKind::Gate;
        return g;
      }
    }
  }
  kind = nearest != nullptr ? GoalKind::Stop : GoalKind::None;
  return nearest;
}

void HudGuide::show(bool on) {
  if (Image* a = arrow.get(); a != nullptr && a->object().active() != on) a->object().setActive(on);
  if (TextLabel* l = distanceText.get(); l != nullptr && !on) l->text.clear();
  if (TextLabel* l = goalText.get(); l != nullptr && !on) l->text.clear();
}

void HudGuide::runMessage(bool dropOffShown) {
  TextLabel* m = message.get();
  if (m == nullptr) return;
  if (dropOffShown && !dropOffSeen_) {
    dropOffSeen_ = true;
    messageAge_ = 0.0f;
    m->object().setActive(true);
  } else if (messageAge_ >= 0.0f) {
    messageAge_ += game().time().deltaTime();
  }
  if (messageAge_ < 0.0f) return;
  const float fading = messageAge_ - messageSeconds;
  const float strength = fading <= 0.0f ? 1.0f : fadeSeconds > 0.0f ? 1.0f - fading / fadeSeconds : 0.0f;
  if (strength <= 0.0f) {
    m->object().setActive(false);
    messageAge_ = -1.0f;
    return;
  }
  m->color.a = messageAlpha_ * strength;
  if (Image* backing = m->object().getComponent<Image>()) backing->color.a = backingAlpha_ * strength;
}

void HudGuide::onAfterFrame() {
  const SceneObject* d = dropOff.get();
  runMessage(d != nullptr && d->activeInTree());

  SceneObject* bus = player();
  GoalKind kind = GoalKind::None;
  SceneObject* g = bus != nullptr ? pickGoal(*bus, kind) : nullptr;
  // Mostly the goal of last frame: its reference stands.
  if (goal_.get() != g) goal_ = refTo(g);
  kind_ = g != nullptr ? kind : GoalKind::None;
  const Camera* view = activeCameraAmong(cameras_);
  if (g == nullptr || view == nullptr) {
    distance_ = 0.0f;
    show(false);
    return;
  }
  show(true);
  const SceneObject& eye = view->object();
  const float b = bearing(bus->position(), g->position(), eye.forward(), eye.up());
  distance_ = flatDistance(bus->position(), g->position());
  if (Image* a = arrow.get()) a->object().setLocalEulerAngles(Vec3{0.0f, 0.0f, -b});
  if (TextLabel* l = distanceText.get()) {
    shownMetres_.show(*l, wholeMetres(distance_), [this] { return distanceLabel(distance_); });
  }
  if (TextLabel* l = goalText.get()) {
    // A gate right overhead is reached by climbing: the arrow can only say "ahead".
    const bool overhead = distance_ < 4.0f && g->position().y > bus->position().y + 2.0f;
    l->text = kind_ == GoalKind::DropOff ? "SCHOOL"
              : kind_ == GoalKind::Stop  ? "STOP"
              : overhead                 ? "FLY UP"
                                         : "TAKE OFF";
  }
}

}  // namespace sky
