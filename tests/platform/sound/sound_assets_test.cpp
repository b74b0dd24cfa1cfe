// The committed clips that the generator writes: every one loads, is small, and the looping
// ones meet themselves at the seam. The tunes are Ogg Vorbis, the effects WAV.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/sound/sound_clip.h"

namespace sky {
namespace {

const std::filesystem::path kSoundDir = std::filesystem::path(SKYBUS_SOURCE_DIR) / "assets" / "sound";

TEST(SoundAssets, EveryClipLoadsAsShortMono22kHz) {
  const std::vector<std::pair<std::string, double>> clips = {
      {"click.wav", 0.2},   {"tick.wav", 0.2},    {"horn.wav", 2.0},    {"cheer.wav", 3.0},
      {"crash.wav", 2.0},   {"radio1.ogg", 10},   {"radio2.ogg", 10},   {"radio3.ogg", 10},
      {"engine.wav", 2.0},  {"music.ogg", 10}};
  std::uintmax_t total = 0;
  for (const auto& [file, maxSeconds] : clips) {
    const auto path = kSoundDir / file;
    const std::string name = path.stem().string();
    std::string err;
    auto clip = loadSoundClip(path, err);
    ASSERT_TRUE(clip) << err;
    EXPECT_EQ(clip->name(), name);
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GT(clip->duration(), 0.02) << name;
    EXPECT_LE(clip->duration(), maxSeconds) << name;
    int peak = 0;
    for (int16_t s : clip->samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 10000) << name << " is nearly silent";
    total += std::filesystem::file_size(path);
  }
  // What the web page downloads: the tunes compressed, the effects short.
  EXPECT_LT(total, 400u * 1024u);
}

TEST(SoundAssets, LoopingClipsJoinWithoutAJump) {
  for (const std::string name : {"engine.wav", "music.ogg"}) {
    std::string err;
    auto clip = loadSoundClip(kSoundDir / name, err);
    ASSERT_TRUE(clip) << err;
    const auto& s = clip->samples();
    int maxStep = 0;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), maxStep) << name;
  }
}

}  // namespace
}  // namespace sky
