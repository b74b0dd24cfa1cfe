/*
 * Runs sound sources inside a real engine, stepping frames of 1/60 s, and checks both what a
 * source says of itself and what arrives at the back end. Calls on a source pass through the
 * mixer, which must be added to the engine as a service, to a back end that records them. The
 * clips are made in memory with exact lengths, so a test can name the very frame on which playback
 * ends. The last tests run a source with no mixer and then with a different back end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/sound/null_sound_back_end.h"
#include "platform/sound/sound_mixer.h"
#include "platform/sound/sound_source.h"

namespace sky {
namespace {

using Kind = SoundRecord::Kind;

// At 1000 samples a second, 0.5 s becomes 500 samples and 0.1 s becomes 100. Rounding keeps a
// product that falls just short of a whole number from losing a sample.
std::shared_ptr<SoundClip> clipOf(const std::string& name, double seconds) {
  const auto frames = static_cast<size_t>(std::lround(seconds * 1000.0));
  return std::make_shared<SoundClip>(name, 1000, 1, std::vector<int16_t>(frames, 100));
}

class SoundSourceTest : public ::testing::Test {
 protected:
  SoundSourceTest() {
    engine.addService(mixer);
    // The cast gives null if the mixer's default back end is of another kind.
    rec = dynamic_cast<NullSoundBackEnd*>(&mixer->backEnd());
    manager = engine.scene().create("SoundManager");
    src = manager->addComponent<SoundSource>();
  }
  Engine engine;
  std::shared_ptr<SoundMixer> mixer = std::make_shared<SoundMixer>();
  // A borrowed pointer: the back end belongs to the mixer, so it must not be used after the
  // mixer's back end is replaced.
  NullSoundBackEnd* rec = nullptr;
  SceneObject* manager = nullptr;
  SoundSource* src = nullptr;
  std::shared_ptr<SoundClip> horn = clipOf("horn", 0.5);
  std::shared_ptr<SoundClip> click = clipOf("click", 0.1);
};

TEST_F(SoundSourceTest, NonLoopingClipStopsPlayingWhenItsLengthHasPassed) {
  ASSERT_NE(rec, nullptr);
  src->setClip(horn);
  src->play();
  EXPECT_TRUE(src->isPlaying());
  engine.runFrames(29);  // 0.483 s
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->playbackTime(), 29.0 / 60.0, 1e-6);
  // Reaching the exact length counts as finished: 30 frames of 1/60 s make 0.5 s.
  engine.runFrames(1);  // 0.5 s
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, PitchScalesHowLongTheClipPlays) {
  // The time taken is the clip length divided by the pitch: 0.5 s at pitch 2 lasts 0.25 s, or 15
  // frames, and at pitch 0.5 it lasts 1 s, or 60 frames.
  const std::vector<std::pair<float, int>> cases = {{2.0f, 15}, {0.5f, 60}, {1.0f, 30}};
  for (const auto& [pitch, frames] : cases) {
    src->setClip(horn);
    src->setPitch(pitch);
    src->play();
    engine.runFrames(frames - 1);
    EXPECT_TRUE(src->isPlaying()) << pitch;
    engine.runFrames(1);
    EXPECT_FALSE(src->isPlaying()) << pitch;
  }
}

TEST_F(SoundSourceTest, PlaybackFollowsUnscaledTimeThroughAPause) {
  src->setClip(horn);
  src->play();
  // Scaled time now stands still, so only unscaled time can bring the clip to its end.
  engine.time().setTimeScale(0.0f);
  engine.runFrames(30);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, PitchChangedMidwayKeepsThePartAlreadyPlayed) {
  src->setClip(horn);
  src->play();
  engine.runFrames(15);   // 0.25 s of clip at pitch 1
  // Applying the new pitch to the whole elapsed time would count just 0.125 s as played and leave
  // 45 frames to go instead of 30.
  src->setPitch(0.5f);    // the other 0.25 s of clip now takes 0.5 s
  engine.runFrames(29);
  EXPECT_TRUE(src->isPlaying());
  engine.runFrames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, LoopPlaysUntilStoppedAndEndsItsPassWhenLoopIsTurnedOff) {
  src->setClip(horn);
  src->setLoop(true);
  src->play();
  engine.runFrames(75);  // 1.25 s: two and a half passes
  EXPECT_TRUE(src->isPlaying());
  // The position wraps at the clip length: 1.25 s less two passes of 0.5 s leaves 0.25 s. The rest
  // of that pass is another 15 frames, which the steps below count out.
  EXPECT_NEAR(src->playbackTime(), 0.25, 1e-6);
  src->setLoop(false);
  engine.runFrames(14);
  EXPECT_TRUE(src->isPlaying());
  engine.runFrames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, BackEndSeesPlayStopAndOneShotsWithNameVolumeAndPitch) {
  src->setClip(horn);
  src->setVolume(0.5f);
  src->setPitch(1.2f);
  src->play();
  src->playOneShot(click, 0.5f);
  src->playOneShot(click);
  src->stop();  // cuts the horn, not the one-shots
  // Four calls, four records: the setters used before play send nothing to the back end.
  ASSERT_EQ(rec->records().size(), 4u);
  const auto& r = rec->records();
  EXPECT_EQ(r[0].kind, Kind::Play);
  EXPECT_EQ(r[0].clip, "horn");
  EXPECT_EQ(r[0].source, "SoundManager");
  EXPECT_FLOAT_EQ(r[0].volume, 0.5f);
  EXPECT_FLOAT_EQ(r[0].pitch, 1.2f);
  EXPECT_EQ(r[1].kind, Kind::OneShot);
  EXPECT_EQ(r[1].clip, "click");
  // A one-shot's volume is the source's volume times its own scale, here 0.5 × 0.5. Without a
  // scale it plays at the source's 0.5.
  EXPECT_FLOAT_EQ(r[1].volume, 0.25f);
  EXPECT_EQ(r[2].kind, Kind::OneShot);
  EXPECT_FLOAT_EQ(r[2].volume, 0.5f);
  EXPECT_EQ(r[3].kind, Kind::Stop);
  EXPECT_EQ(r[3].clip, "horn");
  // The stop carries the id of the voice that play started, which is how the back end tells it
  // from the one-shots.
  EXPECT_EQ(r[3].id, r[0].id);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, PlayAgainRestartsAndAnotherClipStopsTheOldOne) {
  src->setClip(horn);
  src->play();
  engine.runFrames(20);
  src->play();  // from the beginning again
  // The two runs add up to 40 frames, more than the clip's 30, so it can still be playing only if
  // the second play began from zero.
  engine.runFrames(20);
  EXPECT_TRUE(src->isPlaying());
  src->setClip(click);
  // Setting another clip stops the old one at once but does not start the new one.
  EXPECT_FALSE(src->isPlaying());
  src->play();
  std::vector<std::pair<Kind, std::string>> seen;
  for (const auto& r : rec->records()) seen.emplace_back(r.kind, r.clip);
  const std::vector<std::pair<Kind, std::string>> want = {
      {Kind::Play, "horn"}, {Kind::Stop, "horn"}, {Kind::Play, "horn"},
      {Kind::Stop, "horn"}, {Kind::Play, "click"}};
  EXPECT_EQ(seen, want);
}

TEST_F(SoundSourceTest, ChangesWhilePlayingReachTheBackEnd) {
  src->setClip(horn);
  src->setLoop(true);
  src->play();
  src->setPitch(0.8f);
  src->setVolume(0.3f);
  // One play and two updates. The last update holds the earlier pitch change as well as the new
  // volume, so an update carries the full current settings.
  ASSERT_EQ(rec->records().size(), 3u);
  EXPECT_EQ(rec->records()[2].kind, Kind::Update);
  EXPECT_FLOAT_EQ(rec->records()[2].pitch, 0.8f);
  EXPECT_FLOAT_EQ(rec->records()[2].volume, 0.3f);
  EXPECT_TRUE(rec->records()[2].loop);
}

// Volume is kept within 0 to 1 and pitch within 0 to 3. NaN fails every comparison, so a plain
// clamp could let it through; volume falls back to silence and pitch to normal speed.
TEST_F(SoundSourceTest, VolumeAndPitchAreClamped) {
  const std::vector<std::tuple<float, float, float, float>> cases = {
      // volume in, volume kept, pitch in, pitch kept
      {2.0f, 1.0f, 5.0f, 3.0f},
      {-1.0f, 0.0f, -2.0f, 0.0f},
      {NAN, 0.0f, NAN, 1.0f},
      {0.4f, 0.4f, 1.5f, 1.5f},
  };
  for (const auto& [v, vKept, p, pKept] : cases) {
    src->setVolume(v);
    src->setPitch(p);
    EXPECT_EQ(src->volume(), vKept) << v;
    EXPECT_EQ(src->pitch(), pKept) << p;
  }
}

TEST_F(SoundSourceTest, PlayOnCreateStartsWhenTheObjectComesToLife) {
  // The object is set up outside the scene, so the clip and loop are in place when adding it
  // starts playback.
  auto obj = SceneObject::make("Engine");
  auto* hum = obj->addComponent<SoundSource>();
  hum->setClip(horn);
  hum->setLoop(true);
  engine.scene().add(obj);
  EXPECT_TRUE(hum->isPlaying());
  ASSERT_EQ(rec->records().size(), 1u);
  EXPECT_EQ(rec->records()[0].source, "Engine");
  EXPECT_TRUE(rec->records()[0].loop);

  auto quiet = SceneObject::make("Quiet");
  auto* q = quiet->addComponent<SoundSource>();
  q->setClip(horn);
  q->setPlayOnCreate(false);
  engine.scene().add(quiet);
  EXPECT_FALSE(q->isPlaying());
}

TEST_F(SoundSourceTest, DeactivatingStopsAndAnInactiveSourceDoesNotPlay) {
  src->setClip(horn);
  src->setPlayOnCreate(false);
  src->play();
  manager->setActive(false);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(rec->records().back().kind, Kind::Stop);
  // The count is taken after the stop, so a refused play or one-shot must leave the record
  // untouched.
  const size_t n = rec->records().size();
  src->play();
  src->playOneShot(click);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(rec->records().size(), n);
  manager->setActive(true);
  // The object is active again here, so the disabled component alone must refuse to play.
  src->setEnabled(false);
  src->play();
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(SoundSourceTest, NoClipPlaysNothing) {
  src->play();
  src->playOneShot(nullptr);
  EXPECT_FALSE(src->isPlaying());
  EXPECT_TRUE(rec->records().empty());
}

TEST(SoundSourceWithoutMixer, StillKeepsTime) {
  Engine engine;
  auto* src = engine.scene().create("S")->addComponent<SoundSource>();
  src->setClip(clipOf("tick", 0.1));
  src->play();
  EXPECT_TRUE(src->isPlaying());
  // Six frames make the clip's 0.1 s, so a source ends on time with no mixer to tell it.
  engine.runFrames(6);
  EXPECT_FALSE(src->isPlaying());
}

TEST(SoundMixer, TakesAnotherBackEnd) {
  struct Counting : SoundBackEnd {
    int starts = 0, frames = 0;
    void start(const VoiceStart&) override { ++starts; }
    void update(VoiceId, const VoiceParams&) override {}
    void stop(VoiceId) override {}
    void endFrame() override { ++frames; }
    const char* name() const override { return "counting"; }
  };
  Engine engine;
  auto mixer = std::make_shared<SoundMixer>();
  auto owned = std::make_unique<Counting>();
  // Taken before the move, which leaves the unique pointer empty. The mixer then owns the object,
  // and this pointer is good only while the mixer keeps it.
  Counting* counting = owned.get();
  mixer->setBackEnd(std::move(owned));
  engine.addService(mixer);
  auto* src = engine.scene().create("S")->addComponent<SoundSource>();
  src->playOneShot(clipOf("tick", 0.1));
  engine.runFrames(2);
  EXPECT_EQ(counting->starts, 1);
  // The back end hears the end of each engine frame once, whether or not a sound started in it.
  EXPECT_EQ(counting->frames, 2);
  EXPECT_STREQ(mixer->backEnd().name(), "counting");
}

}  // namespace
}  // namespace sky
