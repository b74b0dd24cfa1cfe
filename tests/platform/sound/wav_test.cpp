/*
 * Checks the WAV reader and writer against each other, then the clip loader that works on files.
 * Sample data is generated, encoded in memory and, for the failure cases, patched at fixed byte
 * positions, so those tests depend on the encoder writing the format chunk at byte 12 and the data
 * chunk at byte 36. The decoder answers with a bool and a reason, the loader with a null clip and
 * an error that starts with the path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sound/sound_clip.h"
#include "platform/sound/wav_file.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// WAV numbers are little-endian, so the low byte goes first. Both bytes must already exist in the
// buffer.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}

PcmData tone(int channels, size_t frames) {
  PcmData p;
  p.sampleRate = 22050;
  p.channels = channels;
  for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i) {
    // Steps of 997 wrap within the full 16-bit range: sample 0 is -32768, sample 1 is -31771, and
    // sample 66 wraps round to -32502. Neighbours differ, so swapped stereo channels would show
    // up.
    p.samples.push_back(static_cast<int16_t>((static_cast<int>(i) * 997) % 65536 - 32768));
  }
  return p;
}

TEST(Wav, EncodeDecodeRoundTripMonoAndStereo) {
  for (int channels : {1, 2}) {
    const PcmData in = tone(channels, 1234);
    PcmData out;
    std::string reason;
    ASSERT_TRUE(decodeWav(encodeWav(in), out, reason)) << reason;
    EXPECT_EQ(out.sampleRate, 22050);
    EXPECT_EQ(out.channels, channels);
    EXPECT_EQ(out.samples, in.samples);
  }
}

TEST(Wav, SkipsOtherChunksWithTheirPadByte) {
  std::vector<uint8_t> b = encodeWav(tone(1, 10));
  // Insert a LIST chunk of odd size (3 bytes + 1 pad) before "fmt ".
  const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  // Byte 12 is just past the RIFF header. The chunk's size field says 3 and leaves out the pad, so
  // a reader that skipped only 3 bytes would look for the next chunk one byte early.
  b.insert(b.begin() + 12, list.begin(), list.end());
  PcmData out;
  std::string reason;
  ASSERT_TRUE(decodeWav(b, out, reason)) << reason;
  EXPECT_EQ(out.samples.size(), 10u);
}

TEST(Wav, RejectsWhatItCannotPlayWithAReason) {
  const std::vector<uint8_t> good = encodeWav(tone(1, 100));
  // Patches one 16-bit field in a copy of the good file. At 24 it clears only the low half of the
  // sample rate, which is enough because 22050 fits in 16 bits and the high half is already zero.
  auto with = [&](size_t at, uint16_t v) {
    auto b = good;
    put16(b, at, v);
    return b;
  };
  auto truncated = good;
  // The data chunk still claims 200 bytes, but 190 are left.
  truncated.resize(good.size() - 10);
  std::vector<uint8_t> noData(good.begin(), good.begin() + 36);  // header and fmt only
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
      {{}, "RIFF"},
      {std::vector<uint8_t>(good.begin(), good.begin() + 11), "RIFF"},
      {with(20, 3), "encoding 3"},        // float samples
      {with(34, 8), "8-bit"},
      {with(22, 3), "3 channels"},
      {with(24, 0), "sample rate"},
      {truncated, "past the end"},
      {noData, "no data chunk"},
  };
  for (const auto& [bytes, want] : cases) {
    PcmData out;
    std::string reason;
    EXPECT_FALSE(decodeWav(bytes, out, reason)) << want;
    EXPECT_NE(reason.find(want), std::string::npos) << "wanted '" << want << "' in: " << reason;
  }
}

TEST(SoundClip, LoadsAFileWithItsNameAndDuration) {
  test::TempDir dir;
  const auto path = dir.path() / "horn.wav";
  writeBytes(path, encodeWav(tone(2, 11025)));
  std::string err;
  auto clip = loadSoundClip(path, err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->name(), "horn");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frameCount(), 11025u);
  // Length counts frames, not samples: 11025 stereo frames hold 22050 samples yet last half a
  // second at 22050 Hz.
  EXPECT_DOUBLE_EQ(clip->duration(), 0.5);
}

TEST(SoundClip, BadOrMissingFileGivesAnErrorNamingIt) {
  test::TempDir dir;
  const auto bad = dir.path() / "crash.wav";
  writeBytes(bad, {'n', 'o', 'p', 'e'});
  std::string err;
  EXPECT_EQ(loadSoundClip(bad, err), nullptr);
  EXPECT_EQ(err.rfind(bad.string() + ": ", 0), 0u) << err;
  EXPECT_NE(err.find("not a WAV file"), std::string::npos) << err;

  const auto missing = dir.path() / "missing.wav";
  // The error string still holds the last message, so the check below also shows that it is
  // replaced.
  EXPECT_EQ(loadSoundClip(missing, err), nullptr);
  EXPECT_EQ(err.rfind(missing.string() + ": ", 0), 0u) << err;
}

}  // namespace
}  // namespace sky
