#pragma once
// The seam between the sound model and whatever makes the sound. The mixer tells the back end
// which voices start, change and stop; the back end mixes them (SDL audio for people) or
// records them (the null back end for tests and headless runs). Every call comes from the main
// thread; a back end with an audio thread copies what it needs under its own lock.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/sound/sound_clip.h"

namespace sky {

using VoiceId = uint64_t;

struct VoiceParams {
  float volume = 1.0f;  // 0..1
  float pitch = 1.0f;   // playback speed, 1 = as recorded
  bool loop = false;
};

struct VoiceStart {
  VoiceId id = 0;
  std::shared_ptr<const SoundClip> clip;  // never null
  VoiceParams params;
  bool oneShot = false;  // fire-and-forget: no later update or stop names this voice
  std::string source;    // path of the source's object, for logs and tests
};

class SoundBackEnd {
 public:
  virtual ~SoundBackEnd() = default;
  // A voice starts at the beginning of its clip.
  virtual void start(const VoiceStart& voice) = 0;
  // Volume, pitch or loop of a voice changed while it plays.
  virtual void update(VoiceId id, const VoiceParams& params) = 0;
  // The voice stops now (an id that already ended by itself is ignored).
  virtual void stop(VoiceId id) = 0;
  // Once at the end of every frame, after the frame's starts and stops.
  virtual void endFrame() {}
  virtual const char* name() const = 0;
};

}  // namespace sky
