/*
 * Sorts an SDL window event code into focus lost, focus gained or neither, with a plain switch
 * that keeps no state between calls.
 */
#include "platform/window/focus_events.h"

#include <SDL2/SDL_video.h>

namespace sky::window {

std::optional<bool> focusAfterWindowEvent(uint8_t event) {
#ifdef __EMSCRIPTEN__
  (void)event;
  return std::nullopt;
#else
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
      return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return std::nullopt;
  }
#endif
}

}  // namespace sky::window
