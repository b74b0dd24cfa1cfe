#pragma once
// SoundMixer: the engine service every SoundSource plays through. It hands out voice ids and
// forwards starts, changes and stops to its back end: the null back end (headless runs and
// tests) or an audio device back end plugged in with setBackEnd.
//
// Every voice belongs to a group (music or effects). The mixer scales each voice's volume by its
// group's gain and by the mute switch on the way to the back end; the sources keep their own
// volumes as the scene and the scripts set them.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/core/engine_service.h"
#include "platform/sound/sound_back_end.h"

namespace sky {

enum class SoundGroup : int32_t { Effects = 0, Music = 1 };

class SoundMixer : public EngineService {
 public:
  // Starts with the null back end.
  SoundMixer();
  explicit SoundMixer(std::unique_ptr<SoundBackEnd> backEnd);

  // Swaps the back end; voices playing on the old one are not carried over, so plug it in
  // before the first scene loads.
  void setBackEnd(std::unique_ptr<SoundBackEnd> backEnd);
  SoundBackEnd& backEnd() const { return *backEnd_; }

  // A voice that plays clip from its start; 0 (nothing played) for a null clip.
  VoiceId play(std::shared_ptr<const SoundClip> clip, const VoiceParams& params,
               std::string source, bool oneShot = false, SoundGroup group = SoundGroup::Effects);
  void update(VoiceId id, const VoiceParams& params);
  // Moves a playing voice to another group (its gain applies at once).
  void setGroup(VoiceId id, SoundGroup group);
  void stop(VoiceId id);
  uint64_t voicesStarted() const { return nextId_ - 1; }

  // A group's gain, 0..1 (NaN reads as 0). Playing voices take the change at once; one-shots
  // already started keep the gain they started with.
  void setGain(SoundGroup group, float gain);
  float gain(SoundGroup group) const { return gains_[index(group)]; }
  void setMuted(bool muted);
  bool muted() const { return muted_; }
  // What a voice of this group is scaled by now: 0 while muted, else the group's gain.
  float effectiveGain(SoundGroup group) const { return muted_ ? 0.0f : gain(group); }

  // EngineService: lets the back end take the frame's changes at once.
  void endFrame() override { backEnd_->endFrame(); }

 private:
  struct Voice {
    SoundGroup group = SoundGroup::Effects;
    VoiceParams params;  // as the source asked, before the gain
  };
  static size_t index(SoundGroup g) { return g == SoundGroup::Music ? 1 : 0; }
  VoiceParams scaled(const VoiceParams& p, SoundGroup g) const;
  void resendAll();

  std::unique_ptr<SoundBackEnd> backEnd_;
  VoiceId nextId_ = 1;
  std::array<float, 2> gains_{1.0f, 1.0f};
  bool muted_ = false;
  std::map<VoiceId, Voice> voices_;  // voices that later updates and stops name
};

}  // namespace sky
