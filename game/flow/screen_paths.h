#pragma once
// Paths on the menu screens that both the screens generator (assets/tools) writes and the
// autopilot reads: one home for each. Header only, no engine types, so the generators can
// include it.
#include <string_view>

namespace sky::ScreenPaths {
inline constexpr std::string_view ShowroomBuses = "Showroom/Buses";        // the buses on show
inline constexpr std::string_view ShowroomPrice = "ShowroomCanvas/VehicleLock/Price";
inline constexpr std::string_view ShowroomCash = "ShowroomCanvas/CashPanel/Cash";
}  // namespace sky::ScreenPaths
