#pragma once
// The eight control keys of the key mapper; each value is the index of its key in the scan.
#include <cstdint>

namespace sky {

enum class PressedKeyCode : int32_t {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

}  // namespace sky
