/*
 * Stands between the sources and one back end, where a null one is replaced by the silent
 * recorder. play() hands out an id and remembers the group and unscaled parameters of a lasting
 * voice; later changes are scaled afresh from those, so muting and unmuting loses nothing. An
 * entry stays until stop() or a back end swap, even when its clip has run out.
 */
#include "platform/sound/sound_mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/null_sound_back_end.h"

namespace sky {

SoundMixer::SoundMixer() : backEnd_(std::make_unique<NullSoundBackEnd>()) {}

SoundMixer::SoundMixer(std::unique_ptr<SoundBackEnd> backEnd) : backEnd_(std::move(backEnd)) {
  if (!backEnd_) backEnd_ = std::make_unique<NullSoundBackEnd>();
}

void SoundMixer::setBackEnd(std::unique_ptr<SoundBackEnd> backEnd) {
  backEnd_ = backEnd ? std::move(backEnd) : std::make_unique<NullSoundBackEnd>();
  // The new back end never started these voices, so a gain change must not resend them. nextId_
  // counts on, which keeps old ids from naming new voices.
  voices_.clear();
}

VoiceParams SoundMixer::scaled(const VoiceParams& p, SoundGroup g) const {
  VoiceParams out = p;
  out.volume = std::clamp(p.volume * effectiveGain(g), 0.0f, 1.0f);
  return out;
}

VoiceId SoundMixer::play(std::shared_ptr<const SoundClip> clip, const VoiceParams& params,
                         std::string source, bool oneShot, SoundGroup group) {
  if (!clip) return 0;
  VoiceStart v;
  // Ids start at 1, which leaves 0 to mean no voice.
  v.id = nextId_++;
  v.clip = std::move(clip);
  v.params = scaled(params, group);
  v.oneShot = oneShot;
  v.source = std::move(source);
  if (!oneShot) voices_[v.id] = Voice{group, params};
  backEnd_->start(v);
  return v.id;
}

void SoundMixer::update(VoiceId id, const VoiceParams& params) {
  if (id == 0) return;
  const auto it = voices_.find(id);
  const SoundGroup group = it != voices_.end() ? it->second.group : SoundGroup::Effects;
  if (it != voices_.end()) it->second.params = params;
  backEnd_->update(id, scaled(params, group));
}

void SoundMixer::setGroup(VoiceId id, SoundGroup group) {
  const auto it = voices_.find(id);
  if (it == voices_.end() || it->second.group == group) return;
  it->second.group = group;
  backEnd_->update(id, scaled(it->second.params, group));
}

void SoundMixer::stop(VoiceId id) {
  if (id == 0) return;
  voices_.erase(id);
  backEnd_->stop(id);
}

void SoundMixer::setGain(SoundGroup group, float gain) {
  // NaN compares false with both bounds, so clamp would let it through.
  const float g = std::isnan(gain) ? 0.0f : std::clamp(gain, 0.0f, 1.0f);
  if (g == gains_[index(group)]) return;
  gains_[index(group)] = g;
  resendAll();
}

void SoundMixer::setMuted(bool muted) {
  if (muted == muted_) return;
  muted_ = muted;
  resendAll();
}

void SoundMixer::resendAll() {
  for (const auto& [id, v] : voices_) backEnd_->update(id, scaled(v.params, v.group));
}

}  // namespace sky
