#include "app/autopilot/screen_reader.h"

#include <algorithm>

#include "game/mission/parking_anim_script.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace sky::autopilot {

namespace {
// Where the HUD shows its read-outs.
constexpr const char* kControls = "HUD/controls";
constexpr const char* kBarFill = "HUD/ParkingBar/Fill";
constexpr const char* kCash = "HUD/Cash";
}  // namespace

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

const UiItem* ScreenReader::button(const std::string& text) {
  // Working out what a tap would reach is costly: only when a button is wanted.
  if (!buttonsKnown_) {
    buttonsKnown_ = true;
    UiLayer* layer = ui();
    buttons_ = layer != nullptr ? layer->interactables() : std::vector<UiItem>{};
  }
  for (const UiItem& b : buttons_) {
    if (b.reachable && b.text == text) return &b;
  }
  return nullptr;
}

bool ScreenReader::tap(const UiItem& item) const {
  UiLayer* layer = ui();
  return layer != nullptr && layer->tapAt(item.rect.center()) != nullptr;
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
