#pragma once
// SDL window events that take the player's attention away from the game or give it back.
#include <cstdint>
#include <optional>

namespace sky::window {

// false: focus lost or minimised; true: focus gained or restored; nothing for
// the other window events. In the browser the page tells (it must act before the browser
// stops sending frames to a hidden page), so SDL's copies are ignored there.
std::optional<bool> focusAfterWindowEvent(uint8_t sdlWindowEvent);

}  // namespace sky::window
