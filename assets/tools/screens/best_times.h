#pragma once
// The level selection's best times: a label under each level's number and the script that
// fills them from the saved progress.
#include <string>

#include "ui_json.h"

namespace screens {

// The label a level button carries as its child "BestTime", empty until the script writes it.
J bestTimeLabel();
// The object with the script; `grid` is the path of the level buttons' container.
J bestTimesView(const std::string& grid);

}  // namespace screens
