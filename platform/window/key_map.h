#pragma once
// SDL key codes to the game's keys.
#include <cstdint>

#include "platform/input/input.h"

namespace sky::window {

// False for keys the game does not use.
bool mapSdlKey(int32_t sdlKeycode, Key& out);

}  // namespace sky::window
