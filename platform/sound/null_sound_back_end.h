#pragma once
// A back end that makes no sound and records every start, change and stop, so tests can see
// what would have been heard. It is also the headless game's back end, so the record keeps
// only the latest entries.
#include <map>
#include <string>
#include <vector>

#include "platform/sound/sound_back_end.h"

namespace sky {

struct SoundRecord {
  enum class Kind { Play, OneShot, Update, Stop };
  Kind kind = Kind::Play;
  VoiceId id = 0;
  std::string clip;    // the clip's name
  std::string source;  // path of the source's object
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
};

const char* soundRecordKindName(SoundRecord::Kind k);

class NullSoundBackEnd : public SoundBackEnd {
 public:
  void start(const VoiceStart& voice) override;
  void update(VoiceId id, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  const char* name() const override { return "null"; }

  // The most recent records (at most kMaxRecords), oldest first.
  const std::vector<SoundRecord>& records() const { return records_; }
  void clear() { records_.clear(); }
  // How many records of this kind name this clip.
  int count(SoundRecord::Kind kind, const std::string& clip) const;
  static constexpr size_t kMaxRecords = 2000;

 private:
  void add(SoundRecord r);
  struct Voice {
    std::string clip;
    std::string source;
  };
  std::vector<SoundRecord> records_;
  std::map<VoiceId, Voice> voices_;
};

}  // namespace sky
