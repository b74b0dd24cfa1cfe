#include "app/autopilot/screen_reader.h"

#include <algorithm>

#include "game/mission/parking_anim_script.h"
#include "platform/replay/replay_recorder.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace sky::autopilot {

namespace {
// Where the HUD shows its read-outs.
constexpr const char* kControls = "HUD/controls";
constexpr const char* kBarFill = "HUD/ParkingBar/Fill";
constexpr const char* kCash = "HUD/Cash";
constexpr const char* kShowroomBuses = "Showroom/Buses";
constexpr const char* kLevelGrid = "LevelCanvas/Grid";
}  // namespace

bool ScreenReader::number(const std::string& s, int& out) {
  // Nine digits at most: the value always fits an int.
  if (s.empty() || s.size() > 9) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

SceneObject* ScreenReader::bus() {
  SceneObject* b = bus_.get();
  if (b == nullptr || !b->activeInTree() || !b->compareTag("Player")) {
    b = engine_.scene().findWithTag("Player");
    bus_ = refTo(b);
  }
  return b;
}

void ScreenReader::forget() {
  bus_ = {};
  markers_.clear();
  markersKnown_ = false;
}

int ScreenReader::waitingAt(const SceneObject& stop) {
  const SceneObject* group = stop.findChild("passenger");
  if (group == nullptr) return 0;
  int n = 0;
  for (const auto& w : group->children()) n += w->activeInTree() ? 1 : 0;
  return n;
}

std::vector<StopView> ScreenReader::openStops() {
  if (!markersKnown_) {
    markersKnown_ = true;
    for (SceneObject* o : engine_.scene().allObjects()) {
      if (auto* m = o->getComponent<ParkingAnimScript>()) markers_.push_back(refTo(static_cast<Component*>(m)));
    }
  }
  std::vector<StopView> out;
  for (const Ref<Component>& ref : markers_) {
    Component* marker = ref.get();
    if (marker == nullptr || !marker->object().activeInTree()) continue;
    SceneObject* stop = marker->object().parent();
    if (stop == nullptr) continue;
    StopView v;
    v.stop = stop;
    v.centre = stop->position();
    v.dropOff = stop->findChild("passenger") == nullptr;
    v.waiting = waitingAt(*stop);
    out.push_back(v);
  }
  return out;
}

void ScreenReader::refresh() {
  texts_.clear();
  buttons_.clear();
  UiLayer* layer = ui();
  if (layer == nullptr) return;
  for (const UiNode& n : layer->drawList()) {
    if (const TextLabel* l = n.object != nullptr ? n.object->getComponent<TextLabel>() : nullptr) {
      texts_.push_back(l->text);
    }
  }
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
    if (b.reachable && b.text == text) return &b;
  }
  return nullptr;
}

bool ScreenReader::tap(const UiItem& item) const {
  UiLayer* layer = ui();
  // A tap between frames: a recording keeps it to tap again in its place.
  if (auto* r = engine_.service<replay::Recorder>(); r != nullptr && layer != nullptr) r->noteTap(item.rect.center());
  return layer != nullptr && layer->tapAt(item.rect.center()) != nullptr;
}

std::string ScreenReader::labelAt(const std::string& path) const {
  const SceneObject* o = engine_.scene().findPath(path);
  const TextLabel* l = o != nullptr && o->activeInTree() ? o->getComponent<TextLabel>() : nullptr;
  return l != nullptr ? l->text : std::string();
}

std::string ScreenReader::busOnShow() const {
  const SceneObject* buses = engine_.scene().findPath(kShowroomBuses);
  if (buses == nullptr || !buses->activeInTree()) return {};
  for (const auto& b : buses->children()) {
    if (b->activeSelf()) return b->name();
  }
  return {};
}

std::vector<ScreenReader::LevelButton> ScreenReader::levelButtons() {
  std::vector<LevelButton> out;
  for (const UiItem& b : items()) {
    const SceneObject* parent = b.object != nullptr ? b.object->parent() : nullptr;
    if (parent == nullptr || parent->path() != kLevelGrid) continue;
    LevelButton lb;
    if (!number(b.text, lb.number)) continue;
    lb.reachable = b.reachable;
    lb.item = &b;
    out.push_back(lb);
  }
  return out;
}

float ScreenReader::parkingBar() const {
  const SceneObject* fill = engine_.scene().findPath(kBarFill);
  const Image* img = fill != nullptr ? fill->getComponent<Image>() : nullptr;
  return img != nullptr ? img->fillAmount() : 0.0f;
}

bool ScreenReader::controlsShown() const {
  const SceneObject* c = engine_.scene().findPath(kControls);
  return c != nullptr && c->activeInTree();
}

std::string ScreenReader::cash() const {
  const SceneObject* o = engine_.scene().findPath(kCash);
  const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
  return l != nullptr ? l->text : std::string();
}

}  // namespace sky::autopilot
