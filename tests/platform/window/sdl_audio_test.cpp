// The SDL audio back end mixes voices with their volume, pitch and loop, drops finished
// one-shots, and really reaches an output (SDL's disk driver writes what it plays).
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <fstream>
#include <thread>

#include "platform/window/sdl_audio_back_end.h"

namespace sky::window {
namespace {

std::shared_ptr<const SoundClip> constantClip(int16_t value, size_t frames) {
  return std::make_shared<SoundClip>("tone", 44100, 1, std::vector<int16_t>(frames, value));
}

TEST(SdlAudio, MixesVolumePitchAndLoops) {
  auto b = SdlAudioBackEnd::withoutDevice(44100);
  b->start({1, constantClip(1000, 100), {0.5f, 1.0f, false}, false, "A"});
  b->start({2, constantClip(2000, 100), {1.0f, 2.0f, false}, true, "B"});  // one-shot, double speed
  b->start({3, constantClip(-300, 10), {1.0f, 1.0f, true}, false, "C"});
  std::vector<int16_t> out(2 * 80);
  b->mix(out.data(), 40);
  EXPECT_EQ(out[0], 500 + 2000 - 300);
  EXPECT_EQ(out[1], out[0]);  // mono goes to both sides
  b->mix(out.data(), 80);
  // B ended after 50 frames in all (its 100 at double speed): 10 into this block.
  EXPECT_EQ(out[2 * 5], 500 + 2000 - 300);
  EXPECT_EQ(out[2 * 15], 500 - 300);
  EXPECT_EQ(out[2 * 70], -300);  // A ended at 100 frames; C loops on
  EXPECT_EQ(b->playingVoices(), 1u);
  b->update(3, {0.0f, 1.0f, true});
  b->mix(out.data(), 4);
  EXPECT_EQ(out[0], 0);
  b->stop(3);
  EXPECT_EQ(b->playingVoices(), 0u);
}

TEST(SdlAudio, LoudVoicesClipInsteadOfWrapping) {
  auto b = SdlAudioBackEnd::withoutDevice(44100);
  for (VoiceId id = 1; id <= 3; ++id) b->start({id, constantClip(30000, 50), {1.0f, 1.0f, false}, true, "x"});
  std::vector<int16_t> out(2 * 10);
  b->mix(out.data(), 10);
  EXPECT_EQ(out[0], 32767);
}

TEST(SdlAudio, DiskDriverReceivesTheSound) {
  const auto file = std::filesystem::temp_directory_path() / "skybus_audio_disk.raw";
  std::filesystem::remove(file);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    std::string error;
    auto b = SdlAudioBackEnd::open(error);
    ASSERT_NE(b, nullptr) << error;
    b->start({1, constantClip(4000, 4410), {1.0f, 1.0f, false}, true, "horn"});
    for (int i = 0; i < 100 && b->playingVoices() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(b->playingVoices(), 0u);
  }
  unsetenv("SDL_AUDIODRIVER");
  std::ifstream f(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
  ASSERT_GE(bytes.size(), 4410u * 4u);
  int16_t first = 0;
  std::memcpy(&first, bytes.data(), sizeof first);
  EXPECT_EQ(first, 4000);
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace sky::window
