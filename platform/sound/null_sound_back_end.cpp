/*
 * Turns each back end call into a SoundRecord instead of sound. start remembers the clip and
 * source names of lasting voices in voices_, so that update and stop, which get only an id, can
 * still write full records.
 */
#include "platform/sound/null_sound_back_end.h"

namespace sky {

const char* soundRecordKindName(SoundRecord::Kind k) {
  switch (k) {
    case SoundRecord::Kind::Play: return "play";
    case SoundRecord::Kind::OneShot: return "oneshot";
    case SoundRecord::Kind::Update: return "update";
    case SoundRecord::Kind::Stop: return "stop";
  }
  return "?";
}

// Reads the clip's name at once, so v.clip must not be null. A one-shot is recorded but not
// entered in voices_.
void NullSoundBackEnd::start(const VoiceStart& v) {
  SoundRecord r;
  r.kind = v.oneShot ? SoundRecord::Kind::OneShot : SoundRecord::Kind::Play;
  r.id = v.id;
  r.clip = v.clip->name();
  r.source = v.source;
  r.volume = v.params.volume;
  r.pitch = v.params.pitch;
  r.loop = v.params.loop;
  records_.push_back(r);
  if (!v.oneShot) voices_[v.id] = Voice{r.clip, r.source};
}

// An id that was stopped, never started or started as a one-shot leaves no record.
void NullSoundBackEnd::update(VoiceId id, const VoiceParams& params) {
  const auto it = voices_.find(id);
  if (it == voices_.end()) return;
  records_.push_back(SoundRecord{SoundRecord::Kind::Update, id, it->second.clip,
                                 it->second.source, params.volume, params.pitch, params.loop});
}

void NullSoundBackEnd::stop(VoiceId id) {
  const auto it = voices_.find(id);
  if (it == voices_.end()) return;
  SoundRecord r;
  r.kind = SoundRecord::Kind::Stop;
  r.id = id;
  r.clip = it->second.clip;
  r.source = it->second.source;
  records_.push_back(r);
  // Forgetting the voice makes a second stop of the same id record nothing.
  voices_.erase(it);
}

int NullSoundBackEnd::count(SoundRecord::Kind kind, const std::string& clip) const {
  int n = 0;
  for (const auto& r : records_) n += (r.kind == kind && r.clip == clip) ? 1 : 0;
  return n;
}

}  // namespace sky
