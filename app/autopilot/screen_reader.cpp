/*
 * Reads the scene and the UI layer on the autopilot's behalf and sends its taps. refresh() copies
 * the texts drawn this frame and marks the button list as stale; items() fills that list on first
 * demand, and button() and levelButtons() hand out pointers into it, so those die with the next
 * refresh(). Stop markers and cameras live longer: they are gathered on first use and kept until
 * forget(), which therefore has to be called when the scene changes. The bus is cached too, but
 * checked again on each request.
 */
#include "app/autopilot/screen_reader.h"

#include <algorithm>
#include <cmath>

#include "game/flow/hud_paths.h"
#include "game/flow/screen_paths.h"
#include "game/mission/parking_anim_script.h"
#include "platform/replay/replay_recorder.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace sky::autopilot {

namespace {
// Where the HUD shows its read-outs.
constexpr std::string_view kControls = HudPaths::Controls;
constexpr std::string_view kBarFill = HudPaths::ParkingBarFill;
constexpr std::string_view kCash = HudPaths::Cash;
constexpr std::string_view kGuideArrow = HudPaths::GuideArrow;
constexpr std::string_view kGuideDistance = HudPaths::GuideDistance;
constexpr std::string_view kGuideGoal = HudPaths::GuideGoal;
constexpr float kDegToRad = 0.01745329252f;
constexpr std::string_view kShowroomBuses = ScreenPaths::ShowroomBuses;
constexpr const char* kLevelGrid = "LevelCanvas/Grid";
}  // namespace

// Signs, blanks and separators fail, so "-5" and "1,200" are refused. `out` is written only on
// success, and a caller's default survives a failure.
bool ScreenReader::number(const std::string& s, int& out) {
  // Nine digits at most: the value always fits an int.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    // "42" runs 0, 4, 42.
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

SceneObject* ScreenReader::bus() {
  SceneObject* b = bus_.get();
  // Besides a lost object, one switched off or no longer tagged as the player counts as gone. A
  // search that finds nothing leaves null in the cache, so the next call searches again.
  if (b == nullptr || !b->activeInTree() || !b->compareTag("Player")) {
    b = engine_.scene().findWithTag("Player");
    bus_ = refTo(b);
  }
  return b;
}

void ScreenReader::forget() {
  // Clearing the two flags makes the next openStops() and guide() gather afresh; emptying the
  // lists alone would leave them empty for good. Texts and buttons are left to refresh().
  bus_ = {};
  markers_.clear();
  markersKnown_ = false;
  cameras_.clear();
  camerasKnown_ = false;
}

int ScreenReader::waitingAt(const SceneObject& stop) {
  const SceneObject* group = stop.findChild("passenger");
  if (group == nullptr) return 0;
  int n = 0;
  // Counts direct children only, and a hidden group gives 0 because activeInTree() also looks at
  // the parents.
  for (const auto& w : group->children()) n += w->activeInTree() ? 1 : 0;
  return n;
}

std::vector<StopView> ScreenReader::openStops() {
  if (!markersKnown_) {
    markersKnown_ = true;
    for (SceneObject* o : engine_.scene().allObjects()) {
      // Hidden markers are collected as well, so one that comes up later is found without another
      // walk through the scene.
      if (auto* m = o->getComponent<ParkingAnimScript>()) markers_.push_back(refTo(static_cast<Component*>(m)));
    }
  }
  std::vector<StopView> out;
  for (const Ref<Component>& ref : markers_) {
    Component* marker = ref.get();
    if (marker == nullptr || !marker->object().activeInTree()) continue;
    // The marker hangs directly under its stop, so the parent gives the stop and its position.
    SceneObject* stop = marker->object().parent();
    if (stop == nullptr) continue;
    StopView v;
    v.stop = stop;
    v.centre = stop->position();
    // A stop with no "passenger" child is the drop-off. One whose walkers have all boarded still
    // has the child and stays a pick-up, with waiting at 0.
    v.dropOff = stop->findChild("passenger") == nullptr;
    v.waiting = waitingAt(*stop);
    out.push_back(v);
  }
  return out;
}

void ScreenReader::refresh() {
  // Both lists are emptied before the layer is looked up, so without a UI layer nothing from an
  // earlier frame remains.
  texts_.clear();
  buttons_.clear();
  UiLayer* layer = ui();
  if (layer == nullptr) return;
  // Which texts show, not where: the walk needs no layout.
  for (const SceneObject* o : layer->drawnObjects()) {
    if (const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr) {
      texts_.push_back(l->text);
    }
  }
  // The next items() call asks the layer again.
  buttonsKnown_ = false;
}

bool ScreenReader::shows(const std::string& text) const {
  return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
}

const std::vector<UiItem>& ScreenReader::items() {
  // Working out what a tap would reach is costly: only when a button is wanted.
  if (!buttonsKnown_) {
    buttonsKnown_ = true;
    UiLayer* layer = ui();
    buttons_ = layer != nullptr ? layer->interactables() : std::vector<UiItem>{};
  }
  return buttons_;
}

const UiItem* ScreenReader::button(const std::string& text) {
  for (const UiItem& b : items()) {
    // The first match wins when several buttons carry the same text; covered ones are passed over.
    if (b.reachable && b.text == text) return &b;
  }
  return nullptr;
}

bool ScreenReader::tap(const UiItem& item) const {
  UiLayer* layer = ui();
  // A tap between frames: a recording keeps it to tap again in its place.
  if (auto* r = engine_.service<replay::Recorder>(); r != nullptr && layer != nullptr) r->noteTap(item.rect.center());
  // The result tells whether something took the tap, not whether it was `item`.
  return layer != nullptr && layer->tapAt(item.rect.center()) != nullptr;
}

std::string ScreenReader::labelAt(const std::string& path) const {
  const SceneObject* o = engine_.scene().findPath(path);
  // A missing object, a hidden one and one without a label all come back as empty text, which
  // number() then refuses.
  const TextLabel* l = o != nullptr && o->activeInTree() ? o->getComponent<TextLabel>() : nullptr;
  return l != nullptr ? l->text : std::string();
}

std::string ScreenReader::busOnShow() const {
  const SceneObject* buses = engine_.scene().findPath(kShowroomBuses);
  if (buses == nullptr || !buses->activeInTree()) return {};
  for (const auto& b : buses->children()) {
    // The models' own switch is enough here, as the parent was found active in the tree just
    // above.
    if (b->active()) return b->name();
  }
  return {};
}

std::vector<ScreenReader::LevelButton> ScreenReader::levelButtons() {
  std::vector<LevelButton> out;
  for (const UiItem& b : items()) {
    const SceneObject* parent = b.object != nullptr ? b.object->parent() : nullptr;
    // Only direct children of the grid count, and of those the ones whose text is a plain number.
    // Buttons a tap cannot reach stay in the list with reachable false.
    if (parent == nullptr || parent->path() != kLevelGrid) continue;
    LevelButton lb;
    if (!number(b.text, lb.number)) continue;
    lb.reachable = b.reachable;
    lb.item = &b;
    out.push_back(lb);
  }
  return out;
}

GuideView ScreenReader::guide(Vec3 from) {
  GuideView g;
  const SceneObject* arrow = engine_.scene().findPath(kGuideArrow);
  if (arrow == nullptr) return g;
  if (!camerasKnown_) {
    camerasKnown_ = true;
    cameras_ = allCameras(engine_.scene());
  }
  const Camera* cam = activeCameraAmong(cameras_);
  if (arrow == nullptr || !arrow->activeInTree() || cam == nullptr) return g;
  const std::string shown = labelAt(std::string(kGuideDistance));
  int metres = 0;
  // The shortest text accepted is one digit plus " m"; "120 m" loses its last two characters and
  // reads as 120.
  if (shown.size() < 3 || shown.compare(shown.size() - 2, 2, " m") != 0 ||
      !number(shown.substr(0, shown.size() - 2), metres)) {
    return g;
  }
  // The arrow turns counter-clockwise by the bearing's minus.
  float z = arrow->localEulerAngles().z;
  // Folds the turn around zero, so that 270 becomes -90 and the bearing 90, a quarter turn to the
  // right.
  if (z > 180.0f) z -= 360.0f;
  g.bearing = -z;
  g.distance = static_cast<float>(metres);
  g.goal = labelAt(std::string(kGuideGoal));
  // Where the view looks on the ground; looking straight down, the picture's top.
  Vec3 look = cam->object().forward();
  // With almost no horizontal part, atan2 would give a meaningless heading.
  if (look.x * look.x + look.z * look.z < 1e-8f) look = cam->object().up();
  // The angle runs from +z towards +x. Looking along +z with a bearing of 90 and a distance of 50,
  // the point lies 50 further along x at the same z.
  const float a = std::atan2(look.x, look.z) + g.bearing * kDegToRad;
  g.point = Vec3{from.x + std::sin(a) * g.distance, from.y, from.z + std::cos(a) * g.distance};
  g.shown = true;
  return g;
}

float ScreenReader::parkingBar() const {
  const SceneObject* fill = engine_.scene().findPath(kBarFill);
  const Image* img = fill != nullptr ? fill->getComponent<Image>() : nullptr;
  // A missing bar reads the same as an empty one.
  return img != nullptr ? img->fillAmount() : 0.0f;
}

bool ScreenReader::controlsShown() const {
  const SceneObject* c = engine_.scene().findPath(kControls);
  return c != nullptr && c->activeInTree();
}

std::string ScreenReader::cash() const {
  const SceneObject* o = engine_.scene().findPath(kCash);
  // Unlike labelAt(), this does not ask whether the label is active.
  const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
  return l != nullptr ? l->text : std::string();
}

}  // namespace sky::autopilot
