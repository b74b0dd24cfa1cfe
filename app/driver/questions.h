/*
 * Declares the driver's queries, which share one signature: each takes the session and the split
 * command line and gives its answer as a single JSON value.
 */
#pragma once
// The driver's questions: each reads the game and its save and changes neither.
#include <nlohmann/json.hpp>

#include "app/driver/session.h"

namespace sky::app::questions {

// CommandWords puts the command's name first, so a question's own arguments start at w[1], not
// w[0].
nlohmann::json state(DriverSession& s, const CommandWords& w);
nlohmann::json uiItems(DriverSession& s, const CommandWords& w);
nlohmann::json getObject(DriverSession& s, const CommandWords& w);
nlohmann::json fieldValue(DriverSession& s, const CommandWords& w);
nlohmann::json findByName(DriverSession& s, const CommandWords& w);
nlohmann::json findByTag(DriverSession& s, const CommandWords& w);
nlohmann::json findWithComponent(DriverSession& s, const CommandWords& w);
nlohmann::json children(DriverSession& s, const CommandWords& w);
nlohmann::json prefValue(DriverSession& s, const CommandWords& w);
nlohmann::json adsCalls(DriverSession& s, const CommandWords& w);
nlohmann::json logLines(DriverSession& s, const CommandWords& w);
nlohmann::json help(DriverSession& s, const CommandWords& w);

}  // namespace sky::app::questions
