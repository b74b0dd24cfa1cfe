#pragma once
// Paths of the level HUD's read-outs in the level scene: the one home the level generator
// (assets/tools) writes them from and the autopilot reads them by. Header only, no engine
// types, so the generators can include it.
#include <string_view>

namespace sky::HudPaths {
inline constexpr std::string_view Hud = "HUD";
inline constexpr std::string_view Controls = "HUD/controls";
inline constexpr std::string_view ParkingBarFill = "HUD/ParkingBar/Fill";
inline constexpr std::string_view Cash = "HUD/Cash";
inline constexpr std::string_view Guide = "HUD/Guide";
inline constexpr std::string_view GuideArrow = "HUD/Guide/Arrow";
inline constexpr std::string_view GuideDistance = "HUD/Guide/Distance";
inline constexpr std::string_view GuideGoal = "HUD/Guide/Goal";
}  // namespace sky::HudPaths
