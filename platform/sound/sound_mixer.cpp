/*
 * Hands out voice ids and passes calls on to backEnd_, which is never left null: a null argument
 * is replaced by the null back end.
 */
#include "platform/sound/sound_mixer.h"

#include "platform/sound/null_sound_back_end.h"

namespace sky {

SoundMixer::SoundMixer() : backEnd_(std::make_unique<NullSoundBackEnd>()) {}

SoundMixer::SoundMixer(std::unique_ptr<SoundBackEnd> backEnd) : backEnd_(std::move(backEnd)) {
  if (!backEnd_) backEnd_ = std::make_unique<NullSoundBackEnd>();
}

void SoundMixer::setBackEnd(std::unique_ptr<SoundBackEnd> backEnd) {
  backEnd_ = backEnd ? std::move(backEnd) : std::make_unique<NullSoundBackEnd>();
}

// Ids count up from 1, so 0 can mean "no voice", which update and stop ignore. A null clip returns
// before an id is taken, so voicesStarted() does not count it.
VoiceId SoundMixer::play(std::shared_ptr<const SoundClip> clip, const VoiceParams& params,
                         std::string source, bool oneShot) {
  if (!clip) return 0;
  VoiceStart v;
  v.id = nextId_++;
  v.clip = std::move(clip);
  v.params = params;
  v.oneShot = oneShot;
  v.source = std::move(source);
  backEnd_->start(v);
  return v.id;
}

void SoundMixer::update(VoiceId id, const VoiceParams& params) {
  if (id != 0) backEnd_->update(id, params);
}

void SoundMixer::stop(VoiceId id) {
  if (id != 0) backEnd_->stop(id);
}

}  // namespace sky
