// The level's best-time keeper and its "new best" label on the level-complete dialog, and the
// summary panel beside that dialog's panel, added to the finished scene so that the HUD's own
// dialogs stay as they are.
#include <string>

#include "layout.h"

namespace level {

namespace {
const std::string kLabelName = "NewBest";

J* findNamed(J& list, const std::string& name) {
  for (J& o : list) {
    if (o.value("name", "") == name) return &o;
  }
  return nullptr;
}

J* completeDialog(J& roots) {
  J* dialogs = findNamed(roots, paths::kDialogs);
  J* complete = dialogs != nullptr && dialogs->contains("children")
                    ? findNamed((*dialogs)["children"], paths::kComplete.substr(paths::kDialogs.size() + 1))
                    : nullptr;
  if (complete == nullptr || !complete->contains("children") || (*complete)["children"].empty()) return nullptr;
  return complete;
}

// One row of the summary: a caption on the left, the figure (filled in at completion) on the
// right.
J summaryRow(const std::string& name, const std::string& caption, double y) {
  J row = object(name);
  add(row, uiRect(0.5, 1, 0, y, 240, 40));
  J c = object("Caption");
  add(c, uiRect(0, 0.5, 60, 0, 120, 40));
  add(c, label(caption, 20, "#b7c7d6"));
  child(row, std::move(c));
  J v = object("Value");
  add(v, uiRect(1, 0.5, -55, 0, 110, 40));
  add(v, label("", 26));
  child(row, std::move(v));
  return row;
}
}  // namespace

bool addLevelSummary(J& roots) {
  J* complete = completeDialog(roots);
  if (complete == nullptr) return false;
  // Right of the dialog's 640-wide panel, as tall as it; the narrowest canvas is 1280 wide.
  J summary = object("Summary");
  add(summary, uiRect(0.5, 0.5, 470, 0, 270, 340));
  add(summary, roundImage("#1e2a3aee", 16, false));
  add(summary, component("PopIn"));
  J t = object("Title");
  add(t, uiRect(0.5, 1, 0, -45, 240, 50));
  add(t, label("SUMMARY", 28, "#ffd54f"));
  child(summary, std::move(t));
  child(summary, summaryRow("Passengers", "Passengers", -115));
  child(summary, summaryRow("Cash", "Cash earned", -175));
  child(summary, summaryRow("Time", "Time", -235));
  child(*complete, std::move(summary));

  const std::string at = paths::kComplete + "/Summary/";
  J keeper = object("LevelSummary");
  add(keeper, component("LevelSummary", {{"gamecond", paths::kLogic},
                                         {"bestTime", "BestTime"},
                                         {"passengers", at + "Passengers/Value"},
                                         {"cash", at + "Cash/Value"},
                                         {"time", at + "Time/Value"}}));
  roots.push_back(std::move(keeper));
  return true;
}

bool addBestTime(J& roots) {
  J* complete = completeDialog(roots);
  if (complete == nullptr) return false;
  J& panel = (*complete)["children"][0];
  // Between the message and the buttons; the keeper writes the time into it.
  J label = object(kLabelName);
  inactive(label);
  add(label, uiRect(0.5, 0.5, 0, -50, 520, 36));
  add(label, level::label("", 24, "#3cff6e"));
  child(panel, std::move(label));

  J keeper = object("BestTime");
  add(keeper, component("LevelBestTime",
                        {{"gamecond", paths::kLogic},
                         {"newBest", paths::kComplete + "/" + panel.value("name", "") + "/" + kLabelName}}));
  roots.push_back(std::move(keeper));
  return true;
}

}  // namespace level
