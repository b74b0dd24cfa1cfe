/*
 * Converts between WAV bytes and 16-bit PCM samples. decodeWav walks the chunks after the RIFF
 * header, checks the format chunk and copies the first data chunk that follows it; encodeWav
 * writes the plain 44-byte header and then the samples. Both build numbers byte by byte in
 * little-endian order, so the host's byte order does not matter.
 */
#include "platform/sound/wav_file.h"

#include <cstring>

namespace sky {

namespace {

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p) {
  // The casts come before the shifts because a byte promoted to int could overflow into the sign
  // bit when shifted by 24.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v & 0xFF));
  o.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void put32(std::vector<uint8_t>& o, uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}
void putTag(std::vector<uint8_t>& o, const char* tag) { o.insert(o.end(), tag, tag + 4); }

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;

}  // namespace

// On failure reason says why and out is untouched, as it is written only once a data chunk has
// passed the checks.
bool decodeWav(std::span<const uint8_t> bytes, PcmData& out, std::string& reason) {
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  if (size < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
    reason = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  bool haveFormat = false;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
  size_t pos = 12;
  // Guarantees a whole chunk header, so size - body below cannot wrap around. Fewer than 8
  // trailing bytes are ignored.
  while (pos + 8 <= size) {
    const uint8_t* chunk = b + pos;
    const uint64_t chunkSize = le32(chunk + 4);
    const size_t body = pos + 8;
    // Comparing with the bytes left avoids adding an untested size to a position.
    if (chunkSize > size - body) {
      reason = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) +
               "' runs past the end of the file";
      return false;
    }
    const uint8_t* data = b + body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (chunkSize < 16) {
        reason = "format chunk too short";
        return false;
      }
      uint16_t format = le16(data);
      channels = le16(data + 2);
      rate = le32(data + 4);
      const uint16_t blockAlign = le16(data + 12);
      bits = le16(data + 14);
      // The extensible format keeps the real encoding in the first two bytes of its subformat
      // field, at offset 24, so the chunk must hold at least 26 bytes.
      if (format == kFormatExtensible && chunkSize >= 26) format = le16(data + 24);
      if (format != kFormatPcm) {
        reason = "unsupported encoding " + std::to_string(format) + " (only PCM)";
        return false;
      }
      if (bits != 16) {
        reason = "unsupported " + std::to_string(bits) + "-bit samples (only 16-bit)";
        return false;
      }
      // Also keeps frameBytes below from being 0.
      if (channels != 1 && channels != 2) {
        reason = "unsupported " + std::to_string(channels) + " channels (only mono or stereo)";
        return false;
      }
      if (rate < 1000 || rate > 384000) {
        reason = "implausible sample rate " + std::to_string(rate);
        return false;
      }
      if (blockAlign != channels * 2) {
        reason = "block size does not match the channels";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        reason = "data chunk before the format chunk";
        return false;
      }
      const size_t frameBytes = static_cast<size_t>(channels) * 2;
      // Rounds down to whole frames: 7 bytes of stereo make 1 frame, and the last 3 bytes are
      // dropped.
      const size_t frames = static_cast<size_t>(chunkSize) / frameBytes;
      out.sampleRate = static_cast<int>(rate);
      out.channels = channels;
      out.samples.resize(frames * static_cast<size_t>(channels));
      for (size_t i = 0; i < out.samples.size(); ++i) {
        // The cast keeps the bits, so 0xFFFF becomes -1.
        out.samples[i] = static_cast<int16_t>(le16(data + 2 * i));
      }
      return true;
    }
    // Chunks are padded to an even size.
    pos = body + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
  }
  reason = haveFormat ? "no data chunk" : "no format chunk";
  return false;
}

std::vector<uint8_t> encodeWav(const PcmData& pcm) {
  const auto channels = static_cast<uint32_t>(pcm.channels);
  const auto rate = static_cast<uint32_t>(pcm.sampleRate);
  const auto dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
  std::vector<uint8_t> o;
  o.reserve(44 + dataBytes);
  putTag(o, "RIFF");
  // The RIFF size leaves out its own 8 bytes of tag and size: 100 samples make 200 data bytes, a
  // size of 236 and a file of 244.
  put32(o, 36 + dataBytes);
  putTag(o, "WAVE");
  putTag(o, "fmt ");
  put32(o, 16);
  put16(o, kFormatPcm);
  put16(o, channels);
  put32(o, rate);
  // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
  put32(o, rate * channels * 2);
  put16(o, channels * 2);
  put16(o, 16);
  putTag(o, "data");
  // Two bytes per sample keep this size even, so no padding byte has to follow the data.
  put32(o, dataBytes);
  for (int16_t s : pcm.samples) put16(o, static_cast<uint16_t>(s));
  return o;
}

}  // namespace sky
