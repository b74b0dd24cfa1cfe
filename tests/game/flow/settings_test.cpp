// The settings dialog of the main menu: each setting is stored, applied at once and kept
// across a restart; the progress reset keeps the consent and the settings; the back key
// closes the dialog before the menu's own back step.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "ads/ads_manager.h"
#include "app/game_setup.h"
#include "game/flight/helicopter_controller.h"
#include "game/flow/best_times.h"
#include "game/flow/game_settings.h"
#include "platform/sound/null_sound_back_end.h"
#include "platform/sound/sound_mixer.h"
#include "platform/sound/sound_source.h"
#include "platform/store/preference_store.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "tests/game/flow/screens_fixture.h"
#include "tests/platform/store/temp_dir.h"

using namespace sky;

namespace {

// Ends in a slash, so a button or slider name can be appended as it is; caption and slider add it
// themselves, while tap and at take the full path.
constexpr const char* kPanel = "DialogCanvas/SettingsDialog/Panel/";

// One run of the whole game on a save folder, started on the main menu.
struct MenuRun {
  // The ads state belongs to the process, not to the engine, so it is reset before the game is
  // built. A failed build is only recorded here and kept in ok; a test must check ok before it
  // uses the engine.
  explicit MenuRun(const std::filesystem::path& dir) {
    AdsManager::resetProcessState();
    app::Options o;
    o.headless = true;
    o.saveDir = dir.string();
    o.scene = 1;
    o.sceneGiven = true;
    std::string error;
    ok = app::buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/assets", game, error);
    EXPECT_TRUE(ok) << error;
    if (ok) game.engine->runFrames(2);
  }
  // The engine goes first, while the ads state its objects may use is still there; the reset then
  // lets a second run in the same process begin like a fresh start.
  ~MenuRun() {
    game.engine.reset();
    AdsManager::resetProcessState();
  }
  Engine& engine() { return *game.engine; }
  SoundMixer& mixer() { return *engine().service<SoundMixer>(); }
  // A wrong path fails the test and still returns null, so callers that dereference the result
  // directly rely on the path being right.
  SceneObject* at(const std::string& path) {
    SceneObject* o = engine().scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Taps the centre of the object's screen rectangle and expects that very object to take it, so
  // something lying on top of a button is noticed. The frame afterwards lets the tap take effect.
  // The ASSERT leaves only this helper, not the calling test.
  void tap(const std::string& path) {
    SceneObject* o = at(path);
    auto* ui = engine().service<UiLayer>();
    if (o == nullptr || ui == nullptr) return;
    const auto rect = ui->screenRect(*o);
    ASSERT_TRUE(rect.has_value()) << path;
    EXPECT_EQ(ui->tapAt(rect->center()), o) << path << " did not take the tap";
    engine().runFrame();
  }
  std::string caption(const std::string& button) {
    SceneObject* o = at(kPanel + button);
    return o != nullptr ? o->getComponent<TextLabel>()->text : "";
  }
  Slider* slider(const std::string& name) {
    SceneObject* o = at(kPanel + name);
    return o != nullptr ? o->getComponent<Slider>() : nullptr;
  }
  // The volume the click was last played at.
  float lastClickVolume() {
    // Only the null back end keeps records of what was played. The -1 for no record cannot be
    // mistaken for a real volume, not even the 0 of a muted click.
    const auto* rec = dynamic_cast<const NullSoundBackEnd*>(&mixer().backEnd());
    if (rec == nullptr) return -1.0f;
    // Newest first, so the first match is the latest click; other sounds and looped ones are
    // passed over.
    for (auto it = rec->records().rbegin(); it != rec->records().rend(); ++it) {
      if (it->kind == SoundRecord::Kind::OneShot && it->clip == "click") return it->volume;
    }
    return -1.0f;
  }
  // Whether a bus made now holds its height (it reads the setting before its first frame).
  bool newBusHoldsHeight() {
    // Every call leaves one more bus in the scene.
    auto* heli = engine().scene().create("Bus")->addComponent<HelicopterController>();
    engine().runFrame();
    return heli->heightHold();
  }
  app::Game game;
  bool ok = false;
};

// One row of the table. expectApplied runs twice on the same save, with the settings dialog open,
// so it should leave the setting under test as it found it.
struct SettingCase {
  const char* name;
  std::function<void(MenuRun&)> change;         // what the player does in the open dialog
  std::string key;
  int32_t stored;
  std::function<void(MenuRun&)> expectApplied;  // holds right after the change and after a restart
};

// Each row moves its setting away from the first-start value (volumes 100, sound on, quality high,
// height hold off), so a change that was lost cannot pass as applied.
std::vector<SettingCase> settingCases() {
  return {
      {"music volume", [](MenuRun& r) { r.slider("MusicSlider")->setValue(40.0f); },
       "settingmusicvolume", 40,
       [](MenuRun& r) {
         // The slider runs in percent and the gain from 0 to 1: 40 is stored as 40 and applied as
         // 0.4.
         EXPECT_FLOAT_EQ(r.mixer().gain(SoundGroup::Music), 0.4f);
         // The music slider must leave the other group alone.
         EXPECT_FLOAT_EQ(r.mixer().gain(SoundGroup::Effects), 1.0f);
         // The radio source keeps the volume the scene gave it.
         EXPECT_FLOAT_EQ(r.at("SoundManager/Radio")->getComponent<SoundSource>()->volume(), 0.6f);
         EXPECT_FLOAT_EQ(r.slider("MusicSlider")->value(), 40.0f);
       }},
      {"effects volume", [](MenuRun& r) { r.slider("EffectsSlider")->setValue(30.0f); },
       "settingeffectsvolume", 30,
       [](MenuRun& r) {
         EXPECT_FLOAT_EQ(r.mixer().gain(SoundGroup::Effects), 0.3f);
         r.tap(std::string(kPanel) + "QualityButton");  // a click, heard at the effects volume
         // The second tap lets a two-way switch end where it began.
         r.tap(std::string(kPanel) + "QualityButton");
         EXPECT_FLOAT_EQ(r.lastClickVolume(), 0.3f);
         // The setting works through the group's gain, not the source: the source stays at 1.0 and
         // the click is heard at 1.0 * 0.3 = 0.3.
         EXPECT_FLOAT_EQ(r.at("SoundManager/Effects")->getComponent<SoundSource>()->volume(), 1.0f);
       }},
      {"mute all", [](MenuRun& r) { r.tap(std::string(kPanel) + "MuteButton"); }, "settingmute", 1,
       [](MenuRun& r) {
         EXPECT_TRUE(r.mixer().muted());
         EXPECT_EQ(r.caption("MuteButton"), "Sound: off");
         // Another button makes the click, since tapping MuteButton would change the setting being
         // checked.
         r.tap(std::string(kPanel) + "AssistButton");
         r.tap(std::string(kPanel) + "AssistButton");
         // Exactly 0 means that a click was played and silenced; -1 would mean that none was
         // found.
         EXPECT_FLOAT_EQ(r.lastClickVolume(), 0.0f);
       }},
      {"graphics quality", [](MenuRun& r) { r.tap(std::string(kPanel) + "QualityButton"); },
       "settingquality", 0,
       [](MenuRun& r) {
         EXPECT_EQ(graphicsQuality(*r.game.store), GraphicsQuality::Low);
         EXPECT_EQ(r.caption("QualityButton"), "Graphics: low");
       }},
      {"flight assist", [](MenuRun& r) { r.tap(std::string(kPanel) + "AssistButton"); },
       "settingflightassist", 1,
       [](MenuRun& r) {
         EXPECT_TRUE(r.newBusHoldsHeight());
         EXPECT_EQ(r.caption("AssistButton"), "Height hold: on");
       }},
  };
}

}  // namespace

// The folder is new and empty, so each value seen here is a default, first in the running game and
// then in the dialog.
TEST(Settings, FirstStartHasTheDefaults) {
  test::TempDir save;
  MenuRun run(save.path());
  ASSERT_TRUE(run.ok);
  EXPECT_FLOAT_EQ(run.mixer().gain(SoundGroup::Music), 1.0f);
  EXPECT_FLOAT_EQ(run.mixer().gain(SoundGroup::Effects), 1.0f);
  EXPECT_FALSE(run.mixer().muted());
  EXPECT_EQ(graphicsQuality(*run.game.store), GraphicsQuality::High);
  // A phone's browser starts low until the player chooses; a choice holds there too.
  EXPECT_EQ(graphicsQuality(*run.game.store, GraphicsQuality::Low), GraphicsQuality::Low);
  EXPECT_FALSE(run.newBusHoldsHeight());
  run.tap("MenuCanvas/SettingsButton");
  EXPECT_TRUE(run.at("DialogCanvas/SettingsDialog")->active());
  EXPECT_FLOAT_EQ(run.slider("MusicSlider")->value(), 100.0f);
  EXPECT_EQ(run.caption("MuteButton"), "Sound: on");
  EXPECT_EQ(run.caption("QualityButton"), "Graphics: high");
  EXPECT_EQ(run.caption("AssistButton"), "Height hold: off");
}

// The stored 1 is the telling case: it must give High although the fallback passed in is Low. The
// stored 0 would look the same as the fallback.
TEST(Settings, AStoredQualityHoldsWhereTheDeviceStartsLow) {
  test::TempDir save;
  MenuRun run(save.path());
  ASSERT_TRUE(run.ok);
  for (int32_t stored : {1, 0}) {
    run.game.store->setInt(SettingKeys::Quality, stored);
    EXPECT_EQ(graphicsQuality(*run.game.store, GraphicsQuality::Low),
              stored == 1 ? GraphicsQuality::High : GraphicsQuality::Low);
  }
}

TEST(Settings, EachIsStoredAppliedAtOnceAndKeptAcrossARestart) {
  for (const SettingCase& c : settingCases()) {
    SCOPED_TRACE(c.name);
    test::TempDir save;
    // Declared outside the block because it has to outlive the first run.
    GameSettings before;
    {
      // The block ends the first run before the second opens the same folder, as a real restart
      // would.
      MenuRun run(save.path());
      ASSERT_TRUE(run.ok);
      run.tap("MenuCanvas/SettingsButton");
      c.change(run);
      // The slider rows set the value from code and, unlike tap, run no frame of their own.
      run.engine().runFrame();
      EXPECT_EQ(run.game.store->getInt(c.key), c.stored);
      c.expectApplied(run);
      // Read after expectApplied, so it also covers whatever the extra taps in there did.
      before = GameSettings::read(*run.game.store);
    }
    MenuRun again(save.path());
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.game.store->getInt(c.key), c.stored);
    // Compares the settings as a whole, so a restart that keeps the changed one but loses another
    // fails too.
    EXPECT_TRUE(GameSettings::read(*again.game.store) == before);
    again.tap("MenuCanvas/SettingsButton");
    c.expectApplied(again);
  }
}

// Volumes are held to 0..100, so 250 reads as 100 and -3 as 0; a quality of 7 reads as High.
TEST(Settings, StoredValuesOutOfRangeAreHeldToIt) {
  PreferenceStore store;
  store.setInt("settingmusicvolume", 250);
  store.setInt("settingeffectsvolume", -3);
  store.setInt("settingquality", 7);
  const GameSettings s = GameSettings::read(store);
  EXPECT_EQ(s.musicVolume, 100);
  EXPECT_EQ(s.effectsVolume, 0);
  EXPECT_EQ(s.quality, GraphicsQuality::High);
}

namespace {

// A save well into the game, with the consent given and settings changed.
const std::map<std::string, int32_t, std::less<>> kPlayedSave = {
    {"unlocklevelno", 7}, {"levelno", 6},       {"cash", 12345},      {"vehicle", 3},
    {"vehicle0lock", 1},  {"vehicle2lock", 1},  {"vehicle3lock", 1},  {"besttime1", 8345},
    {"besttime4", 9000},  {"GDPRPolicy", 1},    {"settingmusicvolume", 20},
    {"settingflightassist", 1}};

// Brings the menu to the point where the reset asks for confirmation. The save is written before
// the scene opens, so the menu starts from it.
struct ResetMenu : ScreensFixture {
  ResetMenu() {
    for (const auto& [k, v] : kPlayedSave) store->setInt(k, v);
    open(1);
    engine->runFrame();
    tap("MenuCanvas/SettingsButton");
    engine->runFrame();
    tap(std::string(kPanel) + "ResetButton");
    engine->runFrame();
  }
  bool confirmShown() { return at("DialogCanvas/ResetDialog")->active(); }
  void back() {
    input->tapKey(Key::Escape);
    engine->runFrame();
    engine->runFrame();
  }
};

}  // namespace

TEST(SettingsReset, ConfirmedWritesTheFirstStartValuesAndKeepsConsentAndSettings) {
  ResetMenu f;
  ASSERT_TRUE(f.confirmShown());
  f.tap("DialogCanvas/ResetDialog/Panel/YesButton");
  f.engine->runFrame();
  EXPECT_FALSE(f.confirmShown());
  // Compared with the whole store, so the reset may neither drop a key nor add one: progress is
  // written as 0 instead of being erased. Bus 0 stays owned and level 1 stays unlocked.
  const std::map<std::string, int32_t, std::less<>> expected = {
      {"unlocklevelno", 1}, {"levelno", 0},      {"cash", 0},          {"vehicle", 0},
      {"vehicle0lock", 1},  {"vehicle2lock", 0}, {"vehicle3lock", 0},  {"besttime1", 0},
      {"besttime4", 0},     {"GDPRPolicy", 1},   {"settingmusicvolume", 20},
      {"settingflightassist", 1}};
  EXPECT_EQ(f.store->all(), expected);
  // A time stored as 0, as for level 1, must read as no best time, just like a level without a
  // key.
  for (int level = 1; level <= BestTimes::kLevels; ++level) {
    EXPECT_FALSE(BestTimes::best(*f.store, level).has_value()) << level;
  }
}

// Both ways out close only the confirmation and leave the settings dialog open beneath it. The
// comparison with the full save also shows that opening the menu and its dialogs wrote nothing.
TEST(SettingsReset, CancelOrBackChangesNothing) {
  {
    ResetMenu f;
    f.tap("DialogCanvas/ResetDialog/Panel/NoButton");
    f.engine->runFrame();
    EXPECT_FALSE(f.confirmShown());
    EXPECT_TRUE(f.at("DialogCanvas/SettingsDialog")->active());
    EXPECT_EQ(f.store->all(), kPlayedSave);
  }
  {
    ResetMenu f;
    f.back();
    EXPECT_FALSE(f.confirmShown());
    EXPECT_TRUE(f.at("DialogCanvas/SettingsDialog")->active());
    EXPECT_EQ(f.store->all(), kPlayedSave);
  }
}

TEST(SettingsDialog, BackKeyReturnsToTheMenuAndTheNextBackAsksToQuit) {
  ScreensFixture f;
  ASSERT_TRUE(f.open(1));
  f.tap("MenuCanvas/SettingsButton");
  f.engine->runFrame();
  SceneObject* settings = f.at("DialogCanvas/SettingsDialog");
  SceneObject* exitDialog = f.at("DialogCanvas/ExitDialog");
  ASSERT_TRUE(settings->active());
  auto back = [&] {
    f.input->tapKey(Key::Escape);
    f.engine->runFrame();
    f.engine->runFrame();
  };
  // The first back is used up by the settings dialog; it must not reach the menu in the same press
  // and bring up the exit question.
  back();
  EXPECT_FALSE(settings->active());
  EXPECT_FALSE(exitDialog->active());
  EXPECT_FALSE(f.engine->quitRequested());
  // With no dialog open, the same key now reaches the menu.
  back();
  EXPECT_TRUE(exitDialog->active());
  // The dialog's own back button closes it too.
  f.tap("DialogCanvas/ExitDialog/Panel/NoButton");
  f.engine->runFrame();
  f.tap("MenuCanvas/SettingsButton");
  f.engine->runFrame();
  ASSERT_TRUE(settings->active());
  f.tap(std::string(kPanel) + "BackButton");
  f.engine->runFrame();
  EXPECT_FALSE(settings->active());
}
