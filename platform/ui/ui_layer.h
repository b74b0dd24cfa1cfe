#pragma once
// UiLayer: lays out the UI trees and dispatches pointers to them.
//
// Layout is authored in reference pixels (1280x720 by default) and scaled to the screen by
// scale = min(screenW / refW, screenH / refH): the whole reference area always fits, and on a
// screen of another aspect the canvas grows along the longer side, so edge-anchored controls
// stay at the edges. Every Canvas fills the screen; a UI object's rect is laid out by its
// UiRect inside its parent's rect (an object without a UiRect takes its parent's rect).
//
// Draw order is canvases by ascending sortOrder, then tree order inside each. Presses hit-test
// from the top: the first active raycast target (an Image with raycastTarget, a Button, a
// Slider, a VirtualJoystick) under the pointer takes it, and the first Button, Slider or
// joystick from there up to its canvas handles it. So an overlay covering a button takes its
// presses, and an inactive one does not.
//
// Front ends queue pointer events in Input; beginFrame (after Input's) dispatches them. The
// automation driver calls pressAt / releaseAt / tapAt / setSliderValue, which dispatch at once.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine_service.h"
#include "platform/core/scene_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/ui/screen_rect.h"

namespace sky {

class Canvas;
class Engine;
class Slider;

// One UI object as drawn: its rect in screen pixels.
struct UiNode {
  SceneObject* object = nullptr;
  ScreenRect rect;
};

// An interactable object for tools: its rect, the text of its label and its binding labels.
struct UiItem {
  SceneObject* object = nullptr;
  ScreenRect rect;
  std::string text;
  std::vector<std::string> bindings;
  bool reachable = false;  // a press at the rect's centre reaches it (nothing covers it there)
};

class UiLayer : public EngineService {
 public:
  // The pointer id the automation driver presses with (front ends use 0 and up).
  static constexpr int kDriverPointer = -1;

  explicit UiLayer(Engine& engine) : engine_(engine) {}

  // --- screen ---
  // Sizes below one pixel are raised to one.
  void setScreenSize(int width, int height);
  Vec2 screenSize() const { return screen_; }
  void setReferenceResolution(float width, float height);
  Vec2 referenceResolution() const { return reference_; }
  // Screen pixels per reference pixel.
  float scale() const;

  // --- layout ---
  // Every UI object that is active in the tree, in draw order (bottom first).
  std::vector<UiNode> drawList() const;
  // The objects of drawList, in its order, without laying them out: for readers of what is
  // shown that need no rects.
  std::vector<SceneObject*> drawnObjects() const;
  // The rect of a UI object in screen pixels; nothing when it is not below an enabled Canvas.
  std::optional<ScreenRect> screenRect(const SceneObject& obj) const;
  // The topmost raycast target under a screen point, or nullptr.
  SceneObject* hitTest(Vec2 screen) const;
  // Buttons and sliders that are interactable and joysticks, on screen, top first.
  std::vector<UiItem> interactables() const;
  // A pointer is down on this button and its onPress fired (it is drawn pressed).
  bool held(const SceneObject& button) const;

  // --- pointer dispatch (screen pixels, origin top-left) ---
  // Returns the object that took the press (the handling button, slider or joystick, else the
  // raycast target that blocked it), or nullptr when nothing was hit.
  SceneObject* pointerDown(int id, Vec2 screen);
  void pointerMove(int id, Vec2 screen);
  // Returns the object that had taken this pointer's press, or nullptr.
  SceneObject* pointerUp(int id, Vec2 screen);

  // --- driver ---
  SceneObject* pressAt(Vec2 screen, int id = kDriverPointer) { return pointerDown(id, screen); }
  SceneObject* releaseAt(Vec2 screen, int id = kDriverPointer) { return pointerUp(id, screen); }
  // Down and up at the same point; returns what took the press.
  SceneObject* tapAt(Vec2 screen);
  // Sets a slider as dragging it would (onValueChanged when it changes); false when the
  // slider is inactive or not interactable.
  bool setSliderValue(Slider& slider, float value);

  void beginFrame() override;
  void sceneLoaded(int index) override;

 private:
  enum class Kind { None, Button, Slider, Joystick };
  struct Capture {
    Ref<SceneObject> target;
    Kind kind = Kind::None;
    bool pressed = false;  // a Button's onPress fired
  };
  CanvasRect canvasArea() const;
  ScreenRect toScreen(const CanvasRect& r) const;
  void layoutSubtree(SceneObject& obj, const CanvasRect& rect, std::vector<UiNode>& out) const;
  void collectSubtree(SceneObject& obj, std::vector<SceneObject*>& out) const;
  // The enabled canvases in draw order.
  std::vector<Canvas*> drawnCanvases() const;
  // The object handling a press on `hit`, and how.
  SceneObject* handlerOf(SceneObject* hit, Kind& kind) const;
  void dragSlider(SceneObject& obj, Vec2 screen);
  void release(const Capture& cap, SceneObject* handlerUnder);

  Engine& engine_;
  Vec2 screen_{1280.0f, 720.0f};
  Vec2 reference_{1280.0f, 720.0f};
  std::map<int, Capture> captures_;
};

}  // namespace sky
