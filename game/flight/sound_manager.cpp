/*
 * Plays a scene's sounds through two sources, so that a click or a crash does not replace the
 * radio's clip. Short sounds go through playOnce, while the horn sets the clip of source2 and can
 * be stopped. An unset source makes a call silent, not an error.
 */
#include "game/flight/sound_manager.h"

#include "platform/sound/sound_source.h"

namespace sky {

void SoundManager::playOnce(const std::shared_ptr<SoundClip>& clip) {
  if (SoundSource* s = source2.get()) s->playOneShot(clip);
}

void SoundManager::onCreate() {
  if (SoundSource* radio = source1.get()) radio->setGroup(SoundGroup::Music);
}

void SoundManager::ButtonClickSound() { playOnce(buttonclick); }

void SoundManager::HornSound() {
  SoundSource* s = source2.get();
  if (s == nullptr) return;
  s->setClip(HornSoundclip);
  s->play();
}

// Ends the horn by stopping source2 itself, the source that the one-shot sounds also use.
void SoundManager::HornSoundoff() {
  SoundSource* s = source2.get();
  if (s == nullptr) return;
  s->setClip(HornSoundclip);
  s->stop();
}

void SoundManager::signalBlinkSounds() { playOnce(signalClip); }

void SoundManager::RadioSounds() {
  // With three clips, presses one to three play them, the fourth only rewinds and the fifth plays
  // the first again. An empty list ends here each time.
  if (count < 0 || static_cast<size_t>(count) >= radiosounds.size()) {
    // Past the last clip: only rewind; whatever plays goes on.
    count = 0;
    return;
  }
  if (SoundSource* s = source1.get()) {
    s->setClip(radiosounds[static_cast<size_t>(count)]);
    s->play();
  }
  // Advances even when source1 is unset.
  ++count;
}

void SoundManager::ChildHurrah() { playOnce(hurrahSound); }

void SoundManager::CrashSound() { playOnce(crashclip); }

}  // namespace sky
