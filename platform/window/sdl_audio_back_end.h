#pragma once
// The sound mixer's back end for people: SDL audio, 44.1 kHz stereo, mixing every voice the
// mixer started (volume, pitch as playback speed, loops, one-shots on top) on SDL's audio
// thread. The main thread only queues changes under the lock.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/sound/sound_back_end.h"

namespace sky::window {

class SdlAudioBackEnd : public SoundBackEnd {
 public:
  // nullptr with one line in `error` when no audio device can be opened (then the caller
  // keeps the silent back end).
  static std::unique_ptr<SdlAudioBackEnd> open(std::string& error);
  // Without a device: mix() is called by hand (tests of the mixing itself).
  static std::unique_ptr<SdlAudioBackEnd> withoutDevice(int sampleRate);
  ~SdlAudioBackEnd() override;

  void start(const VoiceStart& voice) override;
  void update(VoiceId id, const VoiceParams& params) override;
  void stop(VoiceId id) override;
  const char* name() const override { return "sdl"; }

  // Mixes `frames` stereo frames into out (also what the audio thread calls).
  void mix(int16_t* out, int frames);
  size_t playingVoices() const;
  int sampleRate() const { return rate_; }

 private:
  SdlAudioBackEnd() = default;
  struct Voice {
    VoiceId id;
    std::shared_ptr<const SoundClip> clip;
    VoiceParams params;
    double position = 0.0;  // in clip frames
  };
  static void callback(void* self, uint8_t* stream, int len);

  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  std::vector<float> accum_;
  uint32_t device_ = 0;
  int rate_ = 44100;
};

}  // namespace sky::window
