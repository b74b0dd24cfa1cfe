// The mixer's group gains and mute scale what the back end plays; the sources keep their own
// volumes.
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

std::shared_ptr<SoundClip> clipOf(const std::string& name) {
  return std::make_shared<SoundClip>(name, 1000, 1, std::vector<int16_t>(2000, 100));
}

struct Mix {
  Mix() {
    engine.addService(mixer);
    rec = dynamic_cast<NullSoundBackEnd*>(&mixer->backEnd());
    music = engine.scene().create("Music")->addComponent<SoundSource>();
    music->setPlayOnCreate(false);
    music->setClip(clipOf("music"));
    music->setLoop(true);
    music->setVolume(0.5f);
    music->setGroup(SoundGroup::Music);
    fx = engine.scene().create("Effects")->addComponent<SoundSource>();
    fx->setPlayOnCreate(false);
    fx->setVolume(0.8f);
  }
  // The volume of the latest record of this kind for this clip (-1 when none).
  float last(Kind kind, const std::string& clip) const {
    for (auto it = rec->records().rbegin(); it != rec->records().rend(); ++it) {
      if (it->kind == kind && it->clip == clip) return it->volume;
    }
    return -1.0f;
  }
  Engine engine;
  std::shared_ptr<SoundMixer> mixer = std::make_shared<SoundMixer>();
  NullSoundBackEnd* rec = nullptr;
  SoundSource* music = nullptr;
  SoundSource* fx = nullptr;
};

}  // namespace

TEST(SoundMixerGain, GroupGainsScaleVoicesAndLeaveSourceVolumes) {
  Mix m;
  ASSERT_NE(m.rec, nullptr);
  m.mixer->setGain(SoundGroup::Music, 0.4f);
  m.mixer->setGain(SoundGroup::Effects, 0.25f);
  m.music->play();
  EXPECT_FLOAT_EQ(m.last(Kind::Play, "music"), 0.2f);
  m.fx->playOneShot(clipOf("click"));
  EXPECT_FLOAT_EQ(m.last(Kind::OneShot, "click"), 0.2f);
  // A playing voice takes a new gain at once.
  m.mixer->setGain(SoundGroup::Music, 1.0f);
  EXPECT_FLOAT_EQ(m.last(Kind::Update, "music"), 0.5f);
  // The source's own volume change goes through the gain too.
  m.mixer->setGain(SoundGroup::Music, 0.5f);
  m.music->setVolume(1.0f);
  EXPECT_FLOAT_EQ(m.last(Kind::Update, "music"), 0.5f);
  EXPECT_FLOAT_EQ(m.music->volume(), 1.0f);
  EXPECT_FLOAT_EQ(m.fx->volume(), 0.8f);
}

TEST(SoundMixerGain, MuteSilencesEveryGroupAndUnmuteRestoresTheGains) {
  Mix m;
  m.mixer->setGain(SoundGroup::Music, 0.6f);
  m.music->play();
  m.mixer->setMuted(true);
  EXPECT_FLOAT_EQ(m.last(Kind::Update, "music"), 0.0f);
  m.fx->playOneShot(clipOf("click"));
  EXPECT_FLOAT_EQ(m.last(Kind::OneShot, "click"), 0.0f);
  m.mixer->setMuted(false);
  EXPECT_FLOAT_EQ(m.last(Kind::Update, "music"), 0.3f);
  EXPECT_FLOAT_EQ(m.mixer->gain(SoundGroup::Music), 0.6f);
  EXPECT_FLOAT_EQ(m.music->volume(), 0.5f);
}

TEST(SoundMixerGain, GainsAreHeldToTheRangeAndAGroupMoveTakesEffectWhilePlaying) {
  Mix m;
  m.mixer->setGain(SoundGroup::Effects, 7.0f);
  EXPECT_FLOAT_EQ(m.mixer->gain(SoundGroup::Effects), 1.0f);
  m.mixer->setGain(SoundGroup::Effects, -1.0f);
  EXPECT_FLOAT_EQ(m.mixer->gain(SoundGroup::Effects), 0.0f);
  m.mixer->setGain(SoundGroup::Effects, std::nanf(""));
  EXPECT_FLOAT_EQ(m.mixer->gain(SoundGroup::Effects), 0.0f);
  // A source moved into the silenced effects group while playing falls silent at once.
  m.music->play();
  EXPECT_FLOAT_EQ(m.last(Kind::Play, "music"), 0.5f);
  m.music->setGroup(SoundGroup::Effects);
  EXPECT_FLOAT_EQ(m.last(Kind::Update, "music"), 0.0f);
}

}  // namespace sky
