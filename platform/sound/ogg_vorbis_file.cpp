/*
 * Decodes an Ogg Vorbis file held in memory into interleaved 16-bit samples. decodeOggVorbis()
 * first walks the container with checkPages(), so damage is reported by page before the decoder
 * sees the bytes. It then opens the stream, checks channels, rate and length, and only then sizes
 * the output and fills it in chunks. A failing step puts a short text in reason and returns false;
 * out counts only after true, since a stream that stops early has already written to it.
 */
#include "platform/sound/ogg_vorbis_file.h"

#include <array>
#include <climits>
#include <cstring>
#include <memory>

// Debian builds stb_vorbis into libstb; the web build compiles its code in web/src/.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace sky {

namespace {

// Ten minutes of stereo at 48 kHz: far above any tune we ship, and a cap on what a bad
// length field can make us allocate.
constexpr uint64_t kMaxSamples = uint64_t{10} * 60u * 48000u * 2u;
constexpr size_t kPageHeaderBytes = 27;
constexpr uint8_t kFirstPage = 0x02;
constexpr uint8_t kLastPage = 0x04;

// The Ogg checksum: CRC-32 with polynomial 0x04C11DB7, not reflected, starting at zero.
const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i << 24;
      // Entry 1 shows the steps: its single bit needs seven shifts to reach the top, and the
      // eighth shifts it out and leaves 0x04C11DB7.
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  return table;
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters. The casts
// come before the shifts because uint8_t promotes to int, where a high p[3] shifted by 24 would
// not fit.
uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Walks every page: each must be whole with a matching checksum, the first must open the
// stream and the last must close it.
bool checkPages(std::span<const uint8_t> bytes, std::string& reason) {
  const auto& table = crcTable();
  const size_t size = bytes.size();
  const uint8_t* b = bytes.data();
  size_t pos = 0;
  uint8_t flags = 0;
  for (int page = 0; pos < size; ++page) {
    // A short tail after a whole page is a cut-off file. On page 0 the same shortage falls to the
    // next test and reads as not being Ogg.
    if (page > 0 && size - pos < kPageHeaderBytes) {
      reason = "the file ends inside Ogg page " + std::to_string(page) + " (cut off)";
      return false;
    }
    // The length test comes first: it keeps memcmp and the fixed header reads below inside the
    // buffer.
    if (size - pos < kPageHeaderBytes || std::memcmp(b + pos, "OggS", 4) != 0) {
      reason = page == 0 ? "not an Ogg file (no OggS header)"
                         : "damaged Ogg page " + std::to_string(page) + " at byte " + std::to_string(pos);
      return false;
    }
    if (b[pos + 4] != 0) {
      reason = "unsupported Ogg version " + std::to_string(b[pos + 4]);
      return false;
    }
    // Overwritten on each page, so after the loop it holds the flags of the last one.
    flags = b[pos + 5];
    if (page == 0 && (flags & kFirstPage) == 0) {
      reason = "the first Ogg page does not start a stream";
      return false;
    }
    const size_t segments = b[pos + 26];
    if (size - pos - kPageHeaderBytes < segments) {
      reason = "the file ends inside Ogg page " + std::to_string(page) + " (cut off)";
      return false;
    }
    size_t body = 0;
    // The segment table's bytes add up to the body length: segments of 255, 255 and 10 make a body
    // of 520 and a page of 27 + 3 + 520 = 550 bytes.
    for (size_t s = 0; s < segments; ++s) body += b[pos + kPageHeaderBytes + s];
    const size_t pageBytes = kPageHeaderBytes + segments + body;
    if (size - pos < pageBytes) {
      reason = "the file ends inside Ogg page " + std::to_string(page) + " (cut off)";
      return false;
    }
    uint32_t crc = 0;
    for (size_t i = 0; i < pageBytes; ++i) {
      // The checksum field itself counts as zeros.
      const uint8_t byte = (i >= 22 && i < 26) ? 0 : b[pos + i];
      crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFFu];
    }
    if (crc != le32(b + pos + 22)) {
      reason = "checksum mismatch in Ogg page " + std::to_string(page) + " (damaged)";
      return false;
    }
    // Moves on by at least 27 bytes and, after the size checks above, never past size, so the loop
    // ends and size - pos cannot wrap.
    pos += pageBytes;
  }
  if (size == 0) {
    reason = "empty file";
    return false;
  }
  if ((flags & kLastPage) == 0) {
    reason = "the Ogg stream has no last page (cut off)";
    return false;
  }
  return true;
}

// Lets unique_ptr close the decoder on each early return of decodeOggVorbis().
struct CloseVorbis {
  void operator()(stb_vorbis* v) const { stb_vorbis_close(v); }
};

}  // namespace

bool decodeOggVorbis(std::span<const uint8_t> bytes, PcmData& out, std::string& reason) {
  if (bytes.empty()) {
    reason = "empty file";
    return false;
  }
  // stb_vorbis takes the length as an int, so the cast below must not cut it.
  if (bytes.size() > static_cast<size_t>(INT_MAX)) {
    reason = "file too large";
    return false;
  }
  if (!checkPages(bytes, reason)) return false;
  int error = 0;
  std::unique_ptr<stb_vorbis, CloseVorbis> vorbis(
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &error, nullptr));
  if (!vorbis) {
    reason = "not a Vorbis stream (decoder error " + std::to_string(error) + ")";
    return false;
  }
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
  if (info.channels != 1 && info.channels != 2) {
    reason = "unsupported " + std::to_string(info.channels) + " channels (only mono or stereo)";
    return false;
  }
  if (info.sample_rate < 1000 || info.sample_rate > 384000) {
    reason = "implausible sample rate " + std::to_string(info.sample_rate);
    return false;
  }
  // Counted per channel: a stereo stream may have 28,800,000 frames, which is 57,600,000 values
  // and exactly kMaxSamples.
  const uint64_t frames = stb_vorbis_stream_length_in_samples(vorbis.get());
  const auto channels = static_cast<uint64_t>(info.channels);
  if (frames == 0 || frames * channels > kMaxSamples) {
    reason = frames == 0 ? "no samples in the stream" : "stream too long";
    return false;
  }
  out.sampleRate = static_cast<int>(info.sample_rate);
  out.channels = info.channels;
  out.samples.assign(static_cast<size_t>(frames * channels), 0);
  size_t done = 0;
  while (done < frames) {
    const size_t room = static_cast<size_t>(frames) - done;
    const int chunk = room > 4096 ? 4096 : static_cast<int>(room);
    // The buffer size goes in as a count of shorts, but the result is frames per channel, so done
    // is multiplied by channels for the offset. 10000 frames are asked for as 4096, 4096 and 1808.
    const int got = stb_vorbis_get_samples_short_interleaved(
        vorbis.get(), info.channels, out.samples.data() + done * channels, chunk * info.channels);
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  if (done < frames) {
    reason = "the stream stops after " + std::to_string(done) + " of " + std::to_string(frames) +
             " samples (damaged)";
    return false;
  }
  return true;
}

}  // namespace sky
