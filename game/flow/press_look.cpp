/*
 * Plays the click sound, reads the back key and moves along the scene chain for the menu screens;
 * an unset sound reference gives no sound, and an absent input service reads as no press.
 */
#include "game/flow/press_look.h"

#include "game/flight/sound_manager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace sky::screens {

void click(const Ref<SoundManager>& sound) {
  if (SoundManager* s = sound.get()) s->ButtonClickSound();
}

bool backKeyDown(const Engine& engine) {
  const Input* input = engine.service<Input>();
  return input != nullptr && input->backDown();
}

void loadRelative(Engine& engine, int step) {
  engine.requestLoad(engine.currentSceneIndex() + step);
}

}  // namespace sky::screens
