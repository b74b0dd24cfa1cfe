// The level's best-time keeper and its "new best" label on the level-complete dialog, added
// to the finished scene so that the HUD's own dialogs stay as they are.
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
}  // namespace

bool addBestTime(J& roots) {
  J* dialogs = findNamed(roots, paths::kDialogs);
  J* complete = dialogs != nullptr && dialogs->contains("children")
                    ? findNamed((*dialogs)["children"], paths::kComplete.substr(paths::kDialogs.size() + 1))
                    : nullptr;
  if (complete == nullptr || !complete->contains("children") || (*complete)["children"].empty()) return false;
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
