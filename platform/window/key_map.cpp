/*
 * Translates SDL keycodes, which stand for the symbol on a key rather than its position, into the
 * game's keys through one switch. The window's event pump calls it for key presses and releases
 * that are not repeats.
 */
#include "platform/window/key_map.h"

#include <SDL2/SDL_keycode.h>

namespace sky::window {

bool mapSdlKey(int32_t code, Key& out) {
  switch (code) {
    case SDLK_w: out = Key::W; return true;
    case SDLK_s: out = Key::S; return true;
    case SDLK_a: out = Key::A; return true;
    case SDLK_d: out = Key::D; return true;
    case SDLK_q: out = Key::Q; return true;
    case SDLK_e: out = Key::E; return true;
    case SDLK_c: out = Key::C; return true;
    case SDLK_m: out = Key::M; return true;
    case SDLK_SPACE: out = Key::Space; return true;
    case SDLK_RSHIFT: out = Key::RightShift; return true;
    case SDLK_ESCAPE: out = Key::Escape; return true;  // the back key
    case SDLK_AC_BACK: out = Key::Escape; return true;
    case SDLK_UP: out = Key::Up; return true;
    case SDLK_DOWN: out = Key::Down; return true;
    case SDLK_LEFT: out = Key::Left; return true;
    case SDLK_RIGHT: out = Key::Right; return true;
    case SDLK_RETURN: out = Key::Return; return true;
    case SDLK_KP_ENTER: out = Key::Return; return true;
    case SDLK_F11: out = Key::F11; return true;
    // out stays unwritten here, so a caller must test the result before reading it.
    default: return false;
  }
}

}  // namespace sky::window
