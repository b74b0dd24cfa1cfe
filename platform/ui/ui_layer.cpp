/*
 * Turns the active canvas trees into screen rectangles and routes pointers through them to
 * buttons, sliders and sticks. A press hit-tests a freshly built draw list, climbs from the hit to
 * its handler and stores a capture under the pointer id; later moves and the up go to that
 * captured object, wherever the pointer is by then. Layout is computed anew on each query, so
 * nothing needs invalidating when a rect, the screen size or the tree changes. Handlers run inside
 * the pointer calls, so the capture map is updated before one is invoked.
 */
#include "platform/ui/ui_layer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/virtual_joystick.h"

namespace sky {

namespace {

// The first component of type T on obj, when it is enabled.
template <class T>
T* enabledComponent(const SceneObject& obj) {
  T* c = obj.getComponent<T>();
  return c != nullptr && c->enabled() ? c : nullptr;
}

// Only an enabled Canvas counts: a disabled one nested in another canvas is laid out and hit as a
// plain object of the outer tree.
bool isLayerRoot(const SceneObject& obj) { return enabledComponent<Canvas>(obj) != nullptr; }

// Ignores the interactable flags, so a button or slider that is switched off but enabled still
// takes the press and shields what lies beneath it.
bool isRaycastTarget(const SceneObject& obj) {
  const Image* img = enabledComponent<Image>(obj);
  return (img != nullptr && img->raycastTarget) || enabledComponent<Button>(obj) != nullptr ||
         enabledComponent<Slider>(obj) != nullptr ||
         enabledComponent<VirtualJoystick>(obj) != nullptr;
}

void appendLabels(std::vector<std::string>& out, const Event<>& e) {
  for (auto& l : e.labels()) out.push_back(std::move(l));
}

}  // namespace

void UiLayer::setScreenSize(int width, int height) {
  // The floor of one pixel keeps scale() above zero, which canvasArea divides by.
  screen_ = Vec2{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
}

void UiLayer::setReferenceResolution(float width, float height) {
  // !(x >= 1) also catches NaN.
  reference_ = Vec2{!(width >= 1.0f) ? 1.0f : width, !(height >= 1.0f) ? 1.0f : height};
}

float UiLayer::scale() const {
  // A 2400x1080 screen with a 1280x720 reference gives min(1.875, 1.5) = 1.5, and canvasArea then
  // spans 1600x720.
  return std::min(screen_.x / reference_.x, screen_.y / reference_.y);
}

CanvasRect UiLayer::canvasArea() const {
  const float s = scale();
  return CanvasRect{0.0f, 0.0f, screen_.x / s, screen_.y / s};
}

ScreenRect UiLayer::toScreen(const CanvasRect& r) const {
  const float s = scale();
  // The top edge on screen comes from the upper edge of the canvas rect, y + h. At scale 1.5 on a
  // 1080 pixel high screen, y = 20 and h = 100 give a top of 1080 - 180 = 900.
  return ScreenRect{r.x * s, screen_.y - (r.y + r.h) * s, r.w * s, r.h * s};
}

void UiLayer::layoutSubtree(SceneObject& obj, const CanvasRect& rect,
                            std::vector<UiNode>& out) const {
  // A parent goes in before its children, so later entries lie on top; hitTest and interactables
  // rely on that when they walk the list backwards.
  out.push_back(UiNode{&obj, toScreen(rect)});
  for (const auto& child : obj.children()) {
    // A nested canvas is a layer of its own, drawn with its sortOrder.
    if (!child->activeInTree() || isLayerRoot(*child)) continue;
    const UiRect* ur = child->getComponent<UiRect>();
    layoutSubtree(*child, ur != nullptr ? ur->layout(rect) : rect, out);
  }
}

// The same walk as layoutSubtree, for the objects alone.
void UiLayer::collectSubtree(SceneObject& obj, std::vector<SceneObject*>& out) const {
  out.push_back(&obj);
  for (const auto& child : obj.children()) {
    // This condition has to stay the same as in layoutSubtree, or drawnObjects and drawList would
    // disagree.
    if (!child->activeInTree() || isLayerRoot(*child)) continue;
    collectSubtree(*child, out);
  }
}

std::vector<Canvas*> UiLayer::drawnCanvases() const {
  std::vector<Canvas*> canvases;
  for (Canvas* c : engine_.scene().indexedComponentsOf<Canvas>()) {
    if (c->enabled()) canvases.push_back(c);
  }
  // Stable, so canvases with equal sortOrder keep the order in which the scene lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

std::vector<UiNode> UiLayer::drawList() const {
  std::vector<UiNode> out;
  const CanvasRect area = canvasArea();
  for (Canvas* c : drawnCanvases()) layoutSubtree(c->object(), area, out);
  return out;
}

std::vector<SceneObject*> UiLayer::drawnObjects() const {
  std::vector<SceneObject*> out;
  for (Canvas* c : drawnCanvases()) collectSubtree(c->object(), out);
  return out;
}

// Climbs to the nearest enabled canvas, then lays out from the top down, since each rect needs its
// parent's first. Unlike drawList it does not ask whether the objects are active.
std::optional<ScreenRect> UiLayer::screenRect(const SceneObject& obj) const {
  std::vector<const SceneObject*> chain;  // obj up to (not including) its canvas
  const SceneObject* o = &obj;
  while (o != nullptr && !isLayerRoot(*o)) {
    chain.push_back(o);
    o = o->parent();
  }
  if (o == nullptr) return std::nullopt;
  CanvasRect r = canvasArea();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const UiRect* ur = (*it)->getComponent<UiRect>()) r = ur->layout(r);
  }
  return toScreen(r);
}

SceneObject* UiLayer::hitTest(Vec2 screen) const {
  const auto nodes = drawList();
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (isRaycastTarget(*it->object) && it->rect.contains(screen)) return it->object;
  }
  return nullptr;
}

// On a single object a Button wins over a Slider, and a Slider over a joystick. The canvas object
// itself is still tested before the climb stops, so a handler sitting on it works, but one above
// it is not reached.
SceneObject* UiLayer::handlerOf(SceneObject* hit, Kind& kind) const {
  for (SceneObject* o = hit; o != nullptr; o = o->parent()) {
    if (enabledComponent<Button>(*o) != nullptr) {
      kind = Kind::Button;
      return o;
    }
    if (enabledComponent<Slider>(*o) != nullptr) {
      kind = Kind::Slider;
      return o;
    }
    if (enabledComponent<VirtualJoystick>(*o) != nullptr) {
      kind = Kind::Joystick;
      return o;
    }
    if (isLayerRoot(*o)) break;
  }
  kind = Kind::None;
  return nullptr;
}

std::vector<UiItem> UiLayer::interactables() const {
  const auto nodes = drawList();
  const ScreenRect screen{0.0f, 0.0f, screen_.x, screen_.y};
  std::vector<UiItem> out;
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    SceneObject& obj = *it->object;
    const Button* b = enabledComponent<Button>(obj);
    const Slider* s = enabledComponent<Slider>(obj);
    const bool stick = enabledComponent<VirtualJoystick>(obj) != nullptr;
    const bool usable = (b != nullptr && b->interactable) || (s != nullptr && s->interactable) ||
                        stick;
    // Drops items that lie wholly off the screen; one that is partly visible stays.
    if (!usable || !it->rect.overlaps(screen)) continue;
    UiItem item;
    item.object = &obj;
    item.rect = it->rect;
    if (const TextLabel* label = obj.getComponentInChildren<TextLabel>()) item.text = label->text;
    if (b != nullptr) {
      appendLabels(item.bindings, b->onPress);
      appendLabels(item.bindings, b->onRelease);
      appendLabels(item.bindings, b->onClick);
    }
    if (s != nullptr) {
      appendLabels(item.bindings, s->onValueChanged);
      appendLabels(item.bindings, s->onRelease);
    }
    Kind kind = Kind::None;
    SceneObject* hit = hitTest(it->rect.center());
    // The hit may be a child, such as an image on the button's face; climbing to its handler leads
    // back to the button, which then still counts as reachable.
    item.reachable = hit != nullptr && handlerOf(hit, kind) == &obj;
    out.push_back(std::move(item));
  }
  return out;
}

SceneObject* UiLayer::pointerDown(int id, Vec2 screen) {
  // A second down without an up (a lost event): end the old press first, without a click.
  if (auto it = captures_.find(id); it != captures_.end()) {
    const Capture old = it->second;
    // Erased before release runs the handlers, so they already see this pointer as free.
    captures_.erase(it);
    release(old, nullptr);
  }
  SceneObject* hit = hitTest(screen);
  if (hit == nullptr) return nullptr;
  Kind kind = Kind::None;
  SceneObject* handler = handlerOf(hit, kind);
  // Without a handler the hit object itself holds the press, so this pointer's moves and up reach
  // nothing else.
  SceneObject* taker = handler != nullptr ? handler : hit;
  Capture cap{Ref<SceneObject>::from(taker), kind, false};
  switch (kind) {
    case Kind::Button: {
      Button* b = taker->getComponent<Button>();
      // A button that is not interactable still captures the press, but with pressed false, so its
      // release fires neither onRelease nor onClick.
      cap.pressed = b->interactable;
      // Stored before onPress runs, so held() already answers true inside that handler.
      captures_[id] = cap;
      if (cap.pressed) b->onPress.invoke();
      break;
    }
    case Kind::Slider:
      captures_[id] = cap;
      // The value jumps to the pressed point at once, without waiting for a move.
      dragSlider(*taker, screen);
      break;
    case Kind::Joystick: {
      auto* stick = taker->getComponent<VirtualJoystick>();
      const auto rect = screenRect(*taker);
      if (stick->held() || !rect) {
        // Another finger already holds this stick: the press is taken but moves nothing.
        cap.kind = Kind::None;
        // Kind None also keeps this pointer's up from ending the first finger's drag.
        captures_[id] = cap;
      } else {
        captures_[id] = cap;
        stick->beginDrag(screen, *rect, scale());
      }
      break;
    }
    case Kind::None:
      captures_[id] = cap;  // blocked by a bare raycast target
      break;
  }
  return taker;
}

bool UiLayer::held(const SceneObject& button) const {
  for (const auto& [id, cap] : captures_) {
    if (cap.kind == Kind::Button && cap.pressed && cap.target.get() == &button) return true;
  }
  return false;
}

void UiLayer::pointerMove(int id, Vec2 screen) {
  const auto it = captures_.find(id);
  if (it == captures_.end()) return;
  SceneObject* obj = it->second.target.get();
  // The move is dropped but the capture stays, so dragging resumes if the object becomes active
  // again before the up.
  if (obj == nullptr || !obj->activeInTree()) return;
  if (it->second.kind == Kind::Slider) {
    dragSlider(*obj, screen);
  } else if (it->second.kind == Kind::Joystick) {
    if (auto* stick = enabledComponent<VirtualJoystick>(*obj)) stick->drag(screen);
  }
}

SceneObject* UiLayer::pointerUp(int id, Vec2 screen) {
  const auto it = captures_.find(id);
  if (it == captures_.end()) return nullptr;
  const Capture cap = it->second;
  captures_.erase(it);
  SceneObject* under = nullptr;
  if (cap.kind == Kind::Button) {
    // What the pointer is over as it comes up, before any handler changes the screen.
    Kind kind = Kind::None;
    if (SceneObject* hit = hitTest(screen)) under = handlerOf(hit, kind);
  }
  release(cap, under);
  // Read after the handlers have run, so the result reflects what they left of the target.
  return cap.target.get();
}

void UiLayer::release(const Capture& cap, SceneObject* handlerUnder) {
  SceneObject* obj = cap.target.get();
  if (obj == nullptr) return;
  switch (cap.kind) {
    case Kind::Button: {
      Button* b = obj->getComponent<Button>();
      if (b == nullptr || !cap.pressed) return;
      b->onRelease.invoke();
      // Tested after onRelease, whose effects count: if it deactivates the object or turns
      // interactable off, no click follows. A pointer that slid off the button and came up
      // elsewhere gives onRelease alone.
      if (handlerUnder == obj && obj->activeInTree() && b->enabled() && b->interactable) {
        b->onClick.invoke();
      }
      break;
    }
    case Kind::Slider:
      // Fires even if the slider was disabled or made non-interactable during the drag, so
      // listeners that wait for the end of a drag get it.
      if (Slider* s = obj->getComponent<Slider>()) s->onRelease.invoke();
      break;
    case Kind::Joystick:
      if (auto* stick = obj->getComponent<VirtualJoystick>(); stick != nullptr && stick->held()) {
        stick->endDrag();
      }
      break;
    case Kind::None:
      break;
  }
}

SceneObject* UiLayer::tapAt(Vec2 screen) {
  SceneObject* taker = pointerDown(kDriverPointer, screen);
  // The up hit-tests again, so if onPress put an overlay over the button, the tap ends without a
  // click.
  pointerUp(kDriverPointer, screen);
  return taker;
}

bool UiLayer::setSliderValue(Slider& slider, float value) {
  if (!slider.object().activeInTree() || !slider.enabled() || !slider.interactable) return false;
  slider.setValue(value);
  return true;
}

void UiLayer::dragSlider(SceneObject& obj, Vec2 screen) {
  Slider* s = enabledComponent<Slider>(obj);
  if (s == nullptr || !s->interactable) return;
  // Looked up for each move, so the value follows the slider if its layout changes during the
  // drag.
  const auto rect = screenRect(obj);
  if (rect) s->setValue(s->valueAt(screen, *rect));
}

void UiLayer::beginFrame() {
  Input* input = engine_.service<Input>();
  if (input == nullptr) return;
  // Dispatched one by one in the order Input hands them over, so a down and an up within the same
  // frame still make a full tap.
  for (const PointerEvent& e : input->takePointerEvents()) {
    switch (e.type) {
      case PointerEvent::Type::Down: pointerDown(e.id, e.screen); break;
      case PointerEvent::Type::Move: pointerMove(e.id, e.screen); break;
      case PointerEvent::Type::Up: pointerUp(e.id, e.screen); break;
    }
  }
}

void UiLayer::sceneLoaded(int /*index*/) {
  // Only captures whose target is gone are dropped; a press on an object that outlives the scene
  // change goes on.
  std::erase_if(captures_, [](const auto& kv) { return kv.second.target.get() == nullptr; });
}

}  // namespace sky
