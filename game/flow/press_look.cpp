/*
 * Plays the click, reads the back key and asks for scenes relative to the current one; without a
 * sound manager the click is silent.
 */
#include "game/flow/press_look.h"

#include "game/flight/sound_manager.h"
#include "platform/input/input.h"
#include "platform/script_api.h"

namespace sky::screens {

void click(const Ref<SoundManager>& sound) {
  if (SoundManager* s = sound.get()) s->ButtonClickSound();
}

bool backKeyDown(const ScriptApi& game) { return game.input().backDown(); }

void loadRelative(ScriptApi& game, int step) { game.loadScene(game.sceneIndex() + step); }

}  // namespace sky::screens
