#pragma once
// The driver's back doors: they reach past the input path (load a scene by index, call a
// component's method, write the save, set what the ad networks answer). Tests and tools set a
// game up with them; no player could do what they do.
#include <nlohmann/json.hpp>

#include "app/driver/session.h"

namespace sky::app::back_doors {

nlohmann::json load(DriverSession& s, const CommandWords& w);
nlohmann::json call(DriverSession& s, const CommandWords& w);
nlohmann::json setPref(DriverSession& s, const CommandWords& w);
nlohmann::json setAdOutcome(DriverSession& s, const CommandWords& w);

}  // namespace sky::app::back_doors
