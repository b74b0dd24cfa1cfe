// The loading screen: a bar that the loading script fills from empty.
#include "screens.h"

namespace screens {

// Assembles the scene from a script object and one canvas, tied together by the path to the bar.
J loadingScene() {
  J objects = J::array();
  J script = object("Loading");
  add(script, component("loadingScript", {{"loadingbar", "LoadingCanvas/BarBack/Bar"}}));
  objects.push_back(std::move(script));

  J ui = canvas("LoadingCanvas", 0);
  child(ui, panel("Background", kFill, "#0d2247"));
  child(ui, text("Title", Rect{0.5, 0.5, 0, 120, 900, 120}, "SkyBus", 90));
  child(ui, text("Text", Rect{0.5, 0.5, 0, -20, 600, 60}, "Loading...", 36));
  J back = panel("BarBack", Rect{0.5, 0.5, 0, -110, 820, 44}, "#26385e");
  // Built by hand because image() cannot set a fill amount. Filling the whole of BarBack, it shows
  // nothing at 0. The nesting and both names must match the path in the script's `loadingbar`
  // field, or the script's reference no longer leads here.
  J bar = object("Bar");
  add(bar, uiRect(kFill));
  add(bar, component("Image", {{"color", "#f2c200"}, {"raycastTarget", false}, {"fillAmount", 0}}));
  child(back, std::move(bar));
  child(ui, std::move(back));
  child(ui, text("Hint", Rect{0.5, 0.0, 0, 80, 1100, 50},
                 "Park on a stop until the bar fills, then let the passengers board", 26,
                 "#c8d4ee"));
  objects.push_back(std::move(ui));
  return scene(std::move(objects));
}

}  // namespace screens
