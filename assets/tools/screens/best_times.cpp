#include "best_times.h"

namespace screens {

J bestTimeLabel() {
  // In the lower part of a 150 x 120 level button, below its number.
  return text("BestTime", Rect{0.5, 0.0, 0, 18, 140, 30}, "", 22, "#ffd54f");
}

J bestTimesView(const std::string& grid) {
  J view = object("BestTimes");
  add(view, component("LevelBestTimesView", {{"levelButtons", grid}}));
  return view;
}

}  // namespace screens
