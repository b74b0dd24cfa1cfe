// The tunes ship as Ogg Vorbis: the committed music decodes to the clip the generator made, and a
// damaged file is refused with one line naming it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sound/ogg_vorbis_file.h"
#include "platform/sound/sound_clip.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

const std::filesystem::path kMusic =
    std::filesystem::path(SKYBUS_SOURCE_DIR) / "assets" / "sound" / "music.ogg";

std::vector<uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& p, const std::vector<uint8_t>& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(OggVorbis, MusicDecodesToEightSecondsOfMono22kHzThatIsNotSilent) {
  std::string err;
  auto clip = loadSoundClip(kMusic, err);
  ASSERT_TRUE(clip) << err;
  EXPECT_EQ(clip->name(), "music");
  EXPECT_EQ(clip->sampleRate(), 22050);
  EXPECT_EQ(clip->channels(), 1);
  // Four bars at 120 bpm, sample for sample.
  EXPECT_EQ(clip->frameCount(), 8u * 22050u);
  int peak = 0;
  double energy = 0.0;
  for (int16_t s : clip->samples()) {
    peak = std::max(peak, std::abs(static_cast<int>(s)));
    energy += static_cast<double>(s) * s;
  }
  EXPECT_GT(peak, 20000);
  // Sound all through, not one loud click: the mean level is well above the noise floor.
  EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples().size())), 2000.0);
}

TEST(OggVorbis, DamagedFileGivesOneLineNamingIt) {
  const std::vector<uint8_t> good = readBytes(kMusic);
  ASSERT_GT(good.size(), 4096u);
  std::vector<uint8_t> flipped = good;
  flipped[good.size() / 2] ^= 0x40u;
  const std::vector<uint8_t> half(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  const std::string text = "not a tune at all, just some words in a file";
  const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
      {{}, "empty file"},
      {half, "cut off"},
      {headerOnly, "not an Ogg file"},
      {{text.begin(), text.end()}, "not an Ogg file"},
      {readBytes(kMusic.parent_path() / "horn.wav"), "not an Ogg file"},
      {flipped, "damaged"},
  };
  test::TempDir dir;
  const auto path = dir.path() / "music.ogg";
  for (const auto& [bytes, want] : cases) {
    writeBytes(path, bytes);
    std::string err;
    EXPECT_EQ(loadSoundClip(path, err), nullptr) << want;
    EXPECT_EQ(err.rfind(path.string() + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(want), std::string::npos) << "wanted '" << want << "' in: " << err;
    EXPECT_EQ(err.find('\n'), std::string::npos) << err;
  }
}

TEST(OggVorbis, AStreamWithoutItsLastPageIsCutOff) {
  // Drop the final page: every page left is whole, but the stream never ends.
  const std::vector<uint8_t> good = readBytes(kMusic);
  size_t lastPage = 0;
  for (size_t i = 0; i + 4 <= good.size(); ++i) {
    if (good[i] == 'O' && good[i + 1] == 'g' && good[i + 2] == 'g' && good[i + 3] == 'S') lastPage = i;
  }
  ASSERT_GT(lastPage, 0u);
  const std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(lastPage));
  PcmData out;
  std::string reason;
  EXPECT_FALSE(decodeOggVorbis(cut, out, reason));
  EXPECT_NE(reason.find("no last page"), std::string::npos) << reason;
}

}  // namespace
}  // namespace sky
