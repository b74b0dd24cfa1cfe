#pragma once
// What the autopilot sees, and no more than a player does: the bus, the stop markers over
// the open stops and the drop-off point, the walkers at a stop, the texts and buttons on
// screen, the parking bar, the cash label and whether the flight controls are showing.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/look/camera.h"
#include "platform/ui/ui_layer.h"

namespace sky::autopilot {

struct StopView {
  SceneObject* stop = nullptr;
  Vec3 centre{0.0f};
  bool dropOff = false;  // the school: no one waits there
  int waiting = 0;       // walkers still standing at the stop
};

// What the HUD's guide shows: which way the goal lies (the arrow's turn, against where the
// camera looks), how far (the distance label) and what it is (the label under it).
struct GuideView {
  bool shown = false;
  float bearing = 0.0f;   // degrees to the right of the view
  float distance = 0.0f;  // whole metres
  std::string goal;       // "STOP", "SCHOOL", "TAKE OFF", "FLY UP"
  Vec3 point{0.0f};       // where that puts the goal, seen from `from`, on the ground plane
};

class ScreenReader {
 public:
  explicit ScreenReader(Engine& engine) : engine_(engine) {}

  // The bus in play; looked up again only when the one seen last is gone.
  SceneObject* bus();
  // Stops whose marker is up, pick-ups and the drop-off point alike.
  std::vector<StopView> openStops();
  // A new scene: forget what was seen in the old one.
  void forget();
  // Walkers still standing at a stop (boarded ones have vanished).
  static int waitingAt(const SceneObject& stop);

  // Some visible text reads exactly `text`.
  bool shows(const std::string& text) const;
  // A button whose label reads `text` and that a tap at its centre reaches.
  const UiItem* button(const std::string& text);
  // Taps the centre of a button; false when nothing took the tap.
  bool tap(const UiItem& item) const;

  // The text of the label at `path` while it is on screen; empty otherwise.
  std::string labelAt(const std::string& path) const;
  // The name of the bus standing in the showroom (the one model on show), or empty.
  std::string busOnShow() const;
  // The level buttons of the selection grid: their numbers and whether a tap reaches them.
  struct LevelButton {
    int number = 0;
    bool reachable = false;
    const UiItem* item = nullptr;
  };
  std::vector<LevelButton> levelButtons();

  // A whole number written out in digits, as the cash and price labels show it.
  static bool number(const std::string& text, int& out);

  // The guide as it stands, read from the bus at `from`.
  GuideView guide(Vec3 from);

  float parkingBar() const;
  bool controlsShown() const;
  std::string cash() const;

  // Rebuilds the lists of texts and buttons; call once per frame before reading them.
  void refresh();

 private:
  UiLayer* ui() const { return engine_.service<UiLayer>(); }
  const std::vector<UiItem>& items();
  Engine& engine_;
  Ref<SceneObject> bus_;
  // Every stop marker of the scene, shown or not, gathered once per scene.
  std::vector<Ref<Component>> markers_;
  std::vector<Ref<Camera>> cameras_;  // gathered once per scene, like the markers
  bool camerasKnown_ = false;
  bool markersKnown_ = false;
  std::vector<std::string> texts_;
  std::vector<UiItem> buttons_;
  bool buttonsKnown_ = false;
};

}  // namespace sky::autopilot
