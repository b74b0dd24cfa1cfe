/*
 * Reads a sound file whole, decodes it by its extension and wraps the samples in a shared
 * SoundClip. The size is asked for before the file is opened, so an oversized one costs no memory.
 * Failures come back as a null pointer with the path and cause in err, which the loader leaves
 * alone on success.
 */
#include "platform/sound/sound_clip.h"

#include <fstream>
#include <iterator>

#include "platform/sound/ogg_vorbis_file.h"
#include "platform/sound/wav_file.h"

namespace sky {

namespace {
// Longer than any clip the game ships (minutes of stereo); a bigger file is refused unread.
constexpr std::uintmax_t kMaxWavBytes = std::uintmax_t{64} * 1024u * 1024u;
}

SoundClip::SoundClip(std::string name, int sampleRate, int channels, std::vector<int16_t> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      samples_(std::move(samples)) {}

double SoundClip::duration() const {
  // Avoids dividing by zero. Otherwise 22050 frames at 44100 Hz give 0.5.
  if (sampleRate_ <= 0) return 0.0;
  return static_cast<double>(frameCount()) / static_cast<double>(sampleRate_);
}

std::shared_ptr<SoundClip> loadSoundClip(const std::filesystem::path& path, std::string& err) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) {
    err = path.string() + ": cannot read the sound (" + ec.message() + ")";
    return nullptr;
  }
  if (size > kMaxWavBytes) {
    err = path.string() + ": sound file too large";
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that did not open has its failbit set and is caught here, before a decoder could call
  // it empty.
  if (!in.good() && !in.eof()) {
    err = path.string() + ": cannot read the sound";
    return nullptr;
  }
  PcmData pcm;
  std::string reason;
  // The tunes are Ogg Vorbis, the short effects WAV.
  const bool ogg = path.extension() == ".ogg";
  if (!(ogg ? decodeOggVorbis(bytes, pcm, reason) : decodeWav(bytes, pcm, reason))) {
    err = path.string() + ": " + reason;
    return nullptr;
  }
  return std::make_shared<SoundClip>(path.stem().string(), pcm.sampleRate, pcm.channels,
                                     std::move(pcm.samples));
}

}  // namespace sky
