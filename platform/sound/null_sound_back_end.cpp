/*
 * Turns each voice call into a SoundRecord instead of sound. start() remembers the clip and source
 * names of a lasting voice under its id, since update() and stop() are given only the id and need
 * the names for their own records.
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

void NullSoundBackEnd::start(const VoiceStart& v) {
  SoundRecord r;
  r.kind = v.oneShot ? SoundRecord::Kind::OneShot : SoundRecord::Kind::Play;
  r.id = v.id;
  r.clip = v.clip->name();
  r.source = v.source;
  r.volume = v.params.volume;
  r.pitch = v.params.pitch;
  r.loop = v.params.loop;
  // One-shots are not entered, so an update or stop naming one leaves no record.
  if (!v.oneShot) voices_[v.id] = Voice{r.clip, r.source};
  add(std::move(r));
}

void NullSoundBackEnd::update(VoiceId id, const VoiceParams& params) {
  const auto it = voices_.find(id);
  if (it == voices_.end()) return;
  add(SoundRecord{SoundRecord::Kind::Update, id, it->second.clip, it->second.source, params.volume,
                  params.pitch, params.loop});
}

void NullSoundBackEnd::stop(VoiceId id) {
  const auto it = voices_.find(id);
  if (it == voices_.end()) return;
  SoundRecord r;
  r.kind = SoundRecord::Kind::Stop;
  r.id = id;
  r.clip = it->second.clip;
  r.source = it->second.source;
  // The names are copied out first, as erasing destroys them. A second stop of the same id then
  // records nothing.
  voices_.erase(it);
  add(std::move(r));
}

// A headless soak plays a sound every few frames: drop the older half once the record is full.
void NullSoundBackEnd::add(SoundRecord r) {
  records_.push_back(std::move(r));
  if (records_.size() > kMaxRecords) {
    // The 2001st record makes drop 2001 - 1000 = 1001 and leaves the newest 1000, so the shift to
    // the front is rare.
    const size_t drop = records_.size() - kMaxRecords / 2;
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

int NullSoundBackEnd::count(SoundRecord::Kind kind, const std::string& clip) const {
  int n = 0;
  for (const auto& r : records_) n += (r.kind == kind && r.clip == clip) ? 1 : 0;
  return n;
}

}  // namespace sky
