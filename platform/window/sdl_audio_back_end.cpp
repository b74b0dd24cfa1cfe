/*
 * Mixes the started voices into 16-bit stereo and hands the result to SDL. start, update and stop
 * change the voice list under the mutex, and the device callback runs mix, which holds the same
 * mutex while it reads and advances the voices. Each voice keeps a fractional position in clip
 * frames, so pitch and differing sample rates both become a step size. open sets the rate before
 * it unpauses the device, because mix divides by it from then on.
 */
#include "platform/window/sdl_audio_back_end.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

namespace sky::window {

std::unique_ptr<SdlAudioBackEnd> SdlAudioBackEnd::open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio device, playing silently: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackEnd> b(new SdlAudioBackEnd());
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioBackEnd::callback;
  want.userdata = b.get();
  SDL_AudioSpec have{};
  b->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // A failed open leaves device_ at 0, so the destructor of b makes no SDL call and this branch
  // gives the audio subsystem back itself.
  if (b->device_ == 0) {
    error = std::string("no audio device, playing silently: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  b->rate_ = have.freq > 0 ? have.freq : 44100;
  SDL_PauseAudioDevice(b->device_, 0);
  return b;
}

std::unique_ptr<SdlAudioBackEnd> SdlAudioBackEnd::withoutDevice(int sampleRate) {
  std::unique_ptr<SdlAudioBackEnd> b(new SdlAudioBackEnd());
  b->rate_ = sampleRate > 0 ? sampleRate : 44100;
  return b;
}

SdlAudioBackEnd::~SdlAudioBackEnd() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);  // waits for the callback to finish
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudioBackEnd::start(const VoiceStart& voice) {
  // An empty clip must stay out of the list: mix would read a frame that does not exist and wrap
  // the position by a length of zero.
  if (!voice.clip || voice.clip->frameCount() == 0) return;
  std::lock_guard lock(mutex_);
  voices_.push_back({voice.id, voice.clip, voice.params, 0.0});
}

void SdlAudioBackEnd::update(VoiceId id, const VoiceParams& params) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    if (v.id == id) v.params = params;
  }
}

void SdlAudioBackEnd::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  std::erase_if(voices_, [id](const Voice& v) { return v.id == id; });
}

size_t SdlAudioBackEnd::playingVoices() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

void SdlAudioBackEnd::callback(void* self, uint8_t* stream, int len) {
  // len counts bytes and a stereo frame of two 16-bit samples takes 4, so 4096 bytes are 1024
  // frames.
  static_cast<SdlAudioBackEnd*>(self)->mix(reinterpret_cast<int16_t*>(stream), len / 4);
}

void SdlAudioBackEnd::mix(int16_t* out, int frames) {
  const auto n = static_cast<size_t>(std::max(frames, 0));
  accum_.assign(n * 2, 0.0f);
  {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
      const SoundClip& clip = *v.clip;
      const auto& s = clip.samples();
      const size_t length = clip.frameCount();
      const size_t ch = static_cast<size_t>(clip.channels());
      const float pitch = std::isfinite(v.params.pitch) ? std::clamp(v.params.pitch, 0.05f, 8.0f) : 1.0f;
      const float volume = std::isfinite(v.params.volume) ? std::clamp(v.params.volume, 0.0f, 1.0f) : 0.0f;
      // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz device moves by
      // 0.5, so a clip frame lasts two output frames.
      const double step = static_cast<double>(pitch) * clip.sampleRate() / rate_;
      for (size_t i = 0; i < n; ++i) {
        if (v.position >= static_cast<double>(length)) {
          if (!v.params.loop) break;
          v.position = std::fmod(v.position, static_cast<double>(length));
        }
        // Linear interpolation between neighbouring frames; the last one wraps when looping.
        const auto f0 = static_cast<size_t>(v.position);
        const size_t f1 = f0 + 1 < length ? f0 + 1 : (v.params.loop ? 0 : f0);
        // The fraction weights the two neighbours: position 2.25 gives f0 = 2 and t = 0.25, so
        // samples 100 and 200 blend to 125.
        const float t = static_cast<float>(v.position - static_cast<double>(f0));
        for (size_t c = 0; c < 2; ++c) {
          const size_t sc = ch == 1 ? 0 : c;
          const float a = s[f0 * ch + sc], b = s[f1 * ch + sc];
          accum_[i * 2 + c] += (a + (b - a) * t) * volume;
        }
        v.position += step;
      }
    }
    // Finished one-shots and unlooped voices leave; the mixer's later stop for them is ignored.
    std::erase_if(voices_, [](const Voice& v) {
      return !v.params.loop && v.position >= static_cast<double>(v.clip->frameCount());
    });
  }
  for (size_t i = 0; i < n * 2; ++i) {
    // Clamping waits until all voices are summed: two at 20000 make 40000, which comes out as
    // 32767 instead of overflowing the 16-bit sample.
    out[i] = static_cast<int16_t>(std::clamp(accum_[i], -32768.0f, 32767.0f));
  }
}

}  // namespace sky::window
