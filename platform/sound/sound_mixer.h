#pragma once
// SoundMixer: the engine service every SoundSource plays through. It hands out voice ids and
// forwards starts, changes and stops to its back end: the null back end (headless runs and
// tests) or an audio device back end plugged in with setBackEnd.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/sound/sound_back_end.h"

namespace sky {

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
               std::string source, bool oneShot = false);
  void update(VoiceId id, const VoiceParams& params);
  void stop(VoiceId id);
  uint64_t voicesStarted() const { return nextId_ - 1; }

  // EngineService: lets the back end take the frame's changes at once.
  void endFrame() override { backEnd_->endFrame(); }

 private:
  std::unique_ptr<SoundBackEnd> backEnd_;
  VoiceId nextId_ = 1;
};

}  // namespace sky
