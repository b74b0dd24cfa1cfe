#pragma once
// The driver's actions: what a player could do to the game (press keys, touch the screen, let
// time pass, take a picture of it, quit), done through the same input path.
#include <nlohmann/json.hpp>

#include "app/driver/session.h"

namespace sky::app::actions {

nlohmann::json quit(DriverSession& s, const CommandWords& w);
nlohmann::json screenshot(DriverSession& s, const CommandWords& w);
nlohmann::json frames(DriverSession& s, const CommandWords& w);
nlohmann::json seconds(DriverSession& s, const CommandWords& w);
nlohmann::json until(DriverSession& s, const CommandWords& w);
nlohmann::json key(DriverSession& s, const CommandWords& w);
nlohmann::json back(DriverSession& s, const CommandWords& w);
nlohmann::json axis(DriverSession& s, const CommandWords& w);
nlohmann::json tap(DriverSession& s, const CommandWords& w);
nlohmann::json down(DriverSession& s, const CommandWords& w);
nlohmann::json up(DriverSession& s, const CommandWords& w);
nlohmann::json slider(DriverSession& s, const CommandWords& w);

}  // namespace sky::app::actions
