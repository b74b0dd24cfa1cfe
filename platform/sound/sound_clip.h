#pragma once
// SoundClip: decoded 16-bit samples of one sound, shared by every source that plays it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace sky {

class SoundClip {
 public:
  SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples);

  // The file name without its extension ("horn"); what logs and the null back end show.
  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  size_t frameCount() const { return channels_ > 0 ? samples_.size() / static_cast<size_t>(channels_) : 0; }
  // Interleaved samples.
  const std::vector<int16_t>& samples() const { return samples_; }
  // Length in seconds at pitch 1.
  double duration() const;

 private:
  std::string name_;
  int sampleRate_;
  int channels_;
  std::vector<int16_t> samples_;
};

// Loads an Ogg Vorbis file (".ogg") or a 16-bit PCM WAV (anything else), mono or stereo. On failure: nullptr and err = "PATH: what is wrong".
std::shared_ptr<SoundClip> loadSoundClip(const std::filesystem::path& path, std::string& err);

}  // namespace sky
