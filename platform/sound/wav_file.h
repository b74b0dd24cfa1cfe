#pragma once
// 16-bit PCM WAV files, mono or stereo: decoding with bounds checks on every chunk, and
// encoding (the sound generator and the tests write clips with it).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sky {

struct PcmData {
  int sampleRate = 0;
  int channels = 0;
  std::vector<int16_t> samples;  // interleaved
};

// False with a short reason ("not a WAV file") when the bytes are not a clip we can play.
bool decodeWav(std::span<const uint8_t> bytes, PcmData& out, std::string& reason);
std::vector<uint8_t> encodeWav(const PcmData& pcm);

}  // namespace sky
