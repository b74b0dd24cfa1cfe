// The sound player's operations and radio counter, and the key mapper's scan and music key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flight/control_panel.h"
#include "game/flight/sound_manager.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/data/load_context.h"
#include "platform/data/type_registry.h"
#include "platform/input/input.h"
#include "platform/sound/null_sound_back_end.h"
#include "platform/sound/sound_mixer.h"
#include "platform/sound/sound_source.h"

using namespace sky;
using Kind = SoundRecord::Kind;

namespace {

// Each call makes a new clip object, so tests compare clips by name, or by pointer with the one
// held in the manager's field.
std::shared_ptr<SoundClip> clipOf(const std::string& name) {
  return std::make_shared<SoundClip>(name, 1000, 1, std::vector<int16_t>(2000, 100));
}

// A sound manager with its two sources and a recording back end. The back end belongs to the
// mixer, which is handed to the engine as a service before any source is created, so rec can be
// used for as long as the engine lives.
struct SoundScene {
  explicit SoundScene(int radioClips) {
    auto m = std::make_shared<SoundMixer>();
    rec = dynamic_cast<NullSoundBackEnd*>(&m->backEnd());
    engine.addService(m);
    SceneObject* obj = engine.scene().create("SoundManager");
    // The names and the parent matter: the records identify a source by its path, such as
    // "SoundManager/Radio", and the tests filter on exactly that text.
    radio = engine.scene().create("Radio", obj)->addComponent<SoundSource>();
    effects = engine.scene().create("Effects", obj)->addComponent<SoundSource>();
    sm = obj->addComponent<SoundManager>();
    sm->source1 = refTo(radio);
    sm->source2 = refTo(effects);
    sm->buttonclick = clipOf("click");
    sm->HornSoundclip = clipOf("horn");
    sm->hurrahSound = clipOf("cheer");
    sm->signalClip = clipOf("tick");
    sm->crashclip = clipOf("crash");
    for (int i = 0; i < radioClips; ++i) sm->radiosounds.push_back(clipOf("radio" + std::to_string(i)));
  }
  // The clips started with play() on the radio source, in order.
  std::vector<std::string> radioPlays() const {
    std::vector<std::string> out;
    // One-shots have a kind of their own and the effects source has another path, so neither gets
    // into this list.
    for (const auto& r : rec->records()) {
      if (r.kind == Kind::Play && r.source == "SoundManager/Radio") out.push_back(r.clip);
    }
    return out;
  }
  Engine engine;
  NullSoundBackEnd* rec = nullptr;
  SoundSource* radio = nullptr;
  SoundSource* effects = nullptr;
  SoundManager* sm = nullptr;
};

}  // namespace

TEST(SoundManager, RadioPlaysEachClipThenOnePressOnlyRewinds) {
  SoundScene s(3);
  const std::vector<std::string> want = {"radio0", "radio1", "radio2"};
  // The count is the index of the next clip. Three presses play clips 0, 1 and 2 and leave it at
  // 3, which is past the end of the list.
  for (int i = 0; i < 3; ++i) s.sm->RadioSounds();
  EXPECT_EQ(s.radioPlays(), want);
  EXPECT_EQ(s.sm->radioCount(), 3);
  // With the count at the end, a press sets it back to 0 and starts nothing. The next press plays
  // radio0 again, so three clips take four presses for a round.
  s.sm->RadioSounds();  // rewinds only: radio2 goes on
  EXPECT_EQ(s.radioPlays(), want);
  EXPECT_EQ(s.sm->radioCount(), 0);
  EXPECT_TRUE(s.radio->isPlaying());
  EXPECT_EQ(s.radio->clip()->name(), "radio2");
  s.sm->RadioSounds();
  EXPECT_EQ(s.radioPlays().back(), "radio0");
  EXPECT_EQ(s.sm->radioCount(), 1);
}

TEST(SoundManager, RadioWithoutClipsNeverPlays) {
  SoundScene s(0);
  // An empty list must leave the count at 0 on every press. The empty record list also shows that
  // no other sound was started in place of a radio clip.
  for (int i = 0; i < 4; ++i) {
    s.sm->RadioSounds();
    EXPECT_EQ(s.sm->radioCount(), 0);
  }
  EXPECT_TRUE(s.rec->records().empty());
}

TEST(SoundManager, OneShotsGoOnTopOfSourceTwo) {
  SoundScene s(0);
  struct Case {
    void (SoundManager::*op)();
    const char* clip;
  };
  // The operations are held as member pointers so that one loop can run them all. Each is called
  // twice and must leave two one-shot records, which shows that the second call is not dropped
  // while the first still sounds.
  const Case cases[] = {{&SoundManager::ButtonClickSound, "click"},
                        {&SoundManager::signalBlinkSounds, "tick"},
                        {&SoundManager::ChildHurrah, "cheer"},
                        {&SoundManager::CrashSound, "crash"}};
  for (const Case& c : cases) {
    (s.sm->*c.op)();
    (s.sm->*c.op)();  // overlapping plays are fine
    EXPECT_EQ(s.rec->count(Kind::OneShot, c.clip), 2) << c.clip;
  }
  // Checks the records of every kind, so a sound that went to the radio source would fail here
  // too.
  for (const auto& r : s.rec->records()) EXPECT_EQ(r.source, "SoundManager/Effects");
}

TEST(SoundManager, HornStartsAndReleaseStopsSourceTwo) {
  SoundScene s(0);
  // A one-shot goes first on the same source, to show that it does not get in the way of the horn,
  // which is set as the source's clip and started with play().
  s.sm->ButtonClickSound();
  s.sm->HornSound();
  EXPECT_TRUE(s.effects->isPlaying());
  EXPECT_EQ(s.effects->clip(), s.sm->HornSoundclip);
  EXPECT_EQ(s.rec->count(Kind::Play, "horn"), 1);
  s.sm->HornSound();  // from the beginning again
  EXPECT_EQ(s.rec->count(Kind::Play, "horn"), 2);
  // The release stops the source but leaves the horn as its clip, as the last check shows.
  s.sm->HornSoundoff();
  EXPECT_FALSE(s.effects->isPlaying());
  EXPECT_EQ(s.effects->clip(), s.sm->HornSoundclip);
}

namespace {

// A control panel in an engine with input and sound, with each published key list kept in seen.
struct KeyScene {
  KeyScene() {
    EngineConfig cfg;
    // Frame and physics step have the same length, so one frame makes one physics step. The tests
    // rely on this when they count frames as steps or expect one list after one frame.
    cfg.frameDt = 0.02f;
    cfg.fixedDt = 0.02f;
    AssemblyConfig assembly = AssemblyConfig::bare(cfg);
    assembly.input = assembly.sound = true;
    AssembledEngine built = assembleEngine(assembly);
    // The engine is moved out of the assembly result into the scene, which then owns it. The input
    // and the back end are plain pointers and must not be used after the engine is gone.
    engine = std::move(built.engine);
    input = built.input;
    rec = dynamic_cast<NullSoundBackEnd*>(&built.sound->backEnd());
    SceneObject* obj = engine->scene().create("ControlPanel");
    music = engine->scene().create("Music", obj)->addComponent<SoundSource>();
    music->setClip(clipOf("music"));
    // Starts silent because the music key acts on a source below full volume; at 1 it would do
    // nothing.
    music->setVolume(0.0f);
    panel = obj->addComponent<ControlPanel>();
    panel->MusicSound = refTo(music);
    // The handler keeps a pointer to this scene, so the scene must stay where it was built while
    // the engine runs.
    panel->KeyPressed.add([this](const std::vector<PressedKeyCode>& keys) { seen.push_back(keys); });
  }
  std::unique_ptr<Engine> engine;
  Input* input = nullptr;
  NullSoundBackEnd* rec = nullptr;
  SoundSource* music = nullptr;
  ControlPanel* panel = nullptr;
  std::vector<std::vector<PressedKeyCode>> seen;
};

using Keys = std::vector<PressedKeyCode>;

}  // namespace

TEST(ControlPanel, PublishesThePressedKeysEveryStepInScanOrder) {
  KeyScene k;
  k.engine->runFrames(1);
  ASSERT_EQ(k.seen.size(), 1u);
  EXPECT_TRUE(k.seen[0].empty());  // raised with nothing held too
  // Pressed in the order E, W, Space, A but published as speed up, forward, left, turn right: the
  // list follows the scan, not the order of the presses.
  for (Key key : {Key::E, Key::W, Key::Space, Key::A}) k.input->pressKey(key);
  k.engine->runFrames(1);
  EXPECT_EQ(k.seen.back(), (Keys{PressedKeyCode::SpeedUpPressed, PressedKeyCode::ForwardPressed,
                                 PressedKeyCode::LeftPressed, PressedKeyCode::TurnRightPressed}));
  for (Key key : {Key::C, Key::S, Key::D, Key::Q}) k.input->pressKey(key);
  k.engine->runFrames(1);
  EXPECT_EQ(k.seen.back().size(), 8u);
  // With all eight keys held, each code's value equals its place in the list, so the scan runs in
  // the order of the enum from 0 to 7.
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(static_cast<size_t>(k.seen.back()[i]), i);
}

TEST(ControlPanel, LiftUpButtonDoesNotChangeTheScan) {
  KeyScene k;
  // The call changes the SpeedUp field to right shift, yet the scan does not read that field:
  // right shift publishes nothing and Space still gives speed up.
  k.panel->LiftUp(true);
  EXPECT_EQ(k.panel->SpeedUp, Key::RightShift);
  k.input->pressKey(Key::RightShift);
  k.engine->runFrames(1);
  EXPECT_TRUE(k.seen.back().empty());
  k.input->pressKey(Key::Space);
  k.engine->runFrames(1);
  EXPECT_EQ(k.seen.back(), (Keys{PressedKeyCode::SpeedUpPressed}));
}

TEST(ControlPanel, MusicKeyStartsTheMusicOnce) {
  KeyScene k;
  k.input->pressKey(Key::M);
  // The first step raises the volume from 0 to 1 and starts the clip. The later steps find the
  // volume at 1 and leave it alone, so holding the key does not restart the music.
  k.engine->runFrames(5);  // five physics steps with M held
  EXPECT_EQ(k.music->volume(), 1.0f);
  EXPECT_EQ(k.rec->count(Kind::Play, "music"), 1);
  EXPECT_TRUE(k.music->isPlaying());
}

TEST(ControlPanel, MusicKeyDoesNothingAtFullVolume) {
  KeyScene k;
  // The source is at full volume but has not been started: the key goes by the volume, not by
  // whether anything is playing.
  k.music->setVolume(1.0f);
  k.input->pressKey(Key::M);
  k.engine->runFrames(5);
  EXPECT_EQ(k.rec->count(Kind::Play, "music"), 0);
}

TEST(ControlPanel, MusicKeyReadsTheSourceVolumeNotTheMixerGain) {
  KeyScene k;
  SoundMixer* mixer = k.engine->service<SoundMixer>();
  mixer->setGain(SoundGroup::Music, 0.25f);
  k.input->pressKey(Key::M);
  k.engine->runFrames(5);
  // The key sets the source to 1 and starts it once; what is heard is scaled by the music gain.
  EXPECT_EQ(k.music->volume(), 1.0f);
  EXPECT_EQ(k.music->group(), SoundGroup::Music);
  EXPECT_EQ(k.rec->count(Kind::Play, "music"), 1);
  // Starts at -1, which no gain here can produce, so a missing play record cannot pass for a
  // volume. The record holds source volume times group gain: 1 * 0.25 = 0.25.
  float heard = -1.0f;
  for (const SoundRecord& r : k.rec->records()) {
    if (r.kind == Kind::Play && r.clip == "music") heard = r.volume;
  }
  EXPECT_FLOAT_EQ(heard, 0.25f);
  // Muting the mixer leaves the source at 1, so the key stays quiet.
  mixer->setMuted(true);
  // If the key looked at the muted output, these steps would start the music a second time.
  k.engine->runFrames(5);
  EXPECT_EQ(k.rec->count(Kind::Play, "music"), 1);
  EXPECT_EQ(k.music->volume(), 1.0f);
}

TEST(ControlPanel, KeyFieldsReadByNameAndRefuseUnknownKeys) {
  TypeRegistry registry;
  registry.add<ControlPanel>("ControlPanel");
  const TypeInfo* info = registry.find("ControlPanel");
  ASSERT_NE(info, nullptr);
  const FieldInfo* field = info->findField("SpeedUp");
  ASSERT_NE(field, nullptr);
  // A panel outside any scene is enough here, as the field is read and written directly on the
  // object.
  ControlPanel panel;
  LoadContext ctx(std::filesystem::path("."), registry);
  std::string err;
  EXPECT_TRUE(field->read(panel, Json("RightShift"), ctx, err)) << err;
  EXPECT_EQ(panel.SpeedUp, Key::RightShift);
  EXPECT_EQ(field->write(panel), Json("RightShift"));
  // An unknown name and a number are both refused, and the last check shows that a refused read
  // leaves the earlier key in place.
  EXPECT_FALSE(field->read(panel, Json("Hyper"), ctx, err));
  EXPECT_FALSE(field->read(panel, Json(200), ctx, err));
  EXPECT_EQ(panel.SpeedUp, Key::RightShift);
}
