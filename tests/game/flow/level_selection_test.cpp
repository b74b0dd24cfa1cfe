// Level selection: which overlays the stored progress shows, the level written before the
// load, and on the shipped scene an overlay taking the tap of the locked level below it.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/level_selection_script.h"
#include "platform/ui/text_label.h"
#include "tests/game/game_fixture.h"
#include "tests/game/flow/screens_fixture.h"

using namespace sky;

namespace {

// Builds a small level selection scene by hand and checks how LevelSelectionScript turns stored
// progress into overlays and scene changes; the last test drives the shipped scene instead. The
// constructor writes the preference before the script exists, enters scene 2 of a four-scene list,
// hangs fifteen hidden overlays under one parent and runs a frame so the script can act on them.
// Tests then call the script or send a key and run another frame, because the requested load
// happens in that frame.
struct Levels : GameFixture {
  LevelSelectionScript* script = nullptr;
  SceneObject* locks = nullptr;
  // Rewritten by the scene builder on each load, the constructor's own included, so read it only
  // after the load under test.
  int levelnoWhenLoaded = -1;
  Levels(std::optional<int32_t> unlocked) {
    // With nullopt the key stays absent, which is how a fresh save is set up.
    if (unlocked) store->setInt("unlocklevelno", *unlocked);
    engine->setBuildList({"0", "1", "2", "3"});
    engine->setSceneBuilder([this](Engine&, const std::string&,
                                   std::vector<std::shared_ptr<SceneObject>>&, std::string&) {
      levelnoWhenLoaded = store->getInt("levelno");
      return true;
    });
    EXPECT_TRUE(engine->loadNow(2));
    locks = engine->scene().create("LevelsLock");
    // Creation order matters: lockedLevels() turns child index i into level i + 1, so index 6 must
    // be Lock7.
    for (int i = 0; i < 15; ++i) hidden("Lock" + std::to_string(i + 1), locks);
    script = engine->scene().create("LevelSelection")->addComponent<LevelSelectionScript>();
    script->levelsLock = refTo(locks);
    engine->runFrame();
  }
  std::vector<int> lockedLevels() const {
    std::vector<int> out;
    for (size_t i = 0; i < locks->childCount(); ++i) {
      if (locks->child(i)->active()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
};

// Both ends are included: range(8, 15) gives eight levels.
std::vector<int> range(int from, int to) {
  std::vector<int> v;
  for (int i = from; i <= to; ++i) v.push_back(i);
  return v;
}

TEST(LevelSelection, OverlaysFollowTheHighestUnlockedLevel) {
  struct Case {
    std::optional<int32_t> stored;
    int32_t storedAfter;
    std::vector<int> locked;
  };
  // A stored 7 leaves levels 1 to 7 open and 8 to 15 covered; 40 is past the last overlay, so
  // nothing is covered and the value is kept.
  for (const Case& c : {Case{std::nullopt, 1, range(2, 15)}, Case{15, 15, {}}, Case{7, 7, range(8, 15)},
                        Case{40, 40, {}},
                        // A damaged save below 1 is mended to 1, so level 1 stays playable.
                        Case{0, 1, range(2, 15)}, Case{-3, 1, range(2, 15)},
                        Case{INT32_MIN, 1, range(2, 15)}}) {
    Levels f(c.stored);
    EXPECT_EQ(f.store->getInt("unlocklevelno"), c.storedAfter);
    EXPECT_EQ(f.lockedLevels(), c.locked) << c.storedAfter;
  }
}

TEST(LevelSelection, ChosenLevelIsStoredBeforeTheNextSceneLoads) {
  Levels f(15);
  f.script->LevelSelect(7);
  EXPECT_EQ(f.store->getInt("levelno"), 7);
  f.engine->runFrame();
  EXPECT_EQ(f.engine->currentSceneIndex(), 3);
  EXPECT_EQ(f.levelnoWhenLoaded, 7);
}

TEST(LevelSelection, BackKeyAndBackButtonGoOneSceneBack) {
  for (bool key : {true, false}) {
    Levels f(1);
    if (key) {
      f.input->tapKey(Key::Escape);
    } else {
      f.script->BackClicked(f.engine->scene().create("Back"));
    }
    f.engine->runFrame();
    EXPECT_EQ(f.engine->currentSceneIndex(), 1) << key;
  }
}

TEST(LevelSelectionScene, LockedLevelsTapLandsOnItsOverlayAndOpensTheDialog) {
  ScreensFixture f;
  f.store->setInt("unlocklevelno", 2);
  ASSERT_TRUE(f.open(2));
  EXPECT_EQ(f.tap("LevelCanvas/Grid/Level3"), "LevelCanvas/LevelsLock/Lock3");
  // Long enough for a wrongly requested load to happen, so the scene index below would show it.
  f.engine->runSeconds(3.0);
  EXPECT_EQ(f.engine->currentSceneIndex(), 2);
  EXPECT_FALSE(f.store->hasKey("levelno"));
  SceneObject* dialog = f.at("DialogCanvas/LockDialog");
  EXPECT_TRUE(dialog->active());
  EXPECT_EQ(f.at("DialogCanvas/LockDialog/Panel/Message")->getComponent<TextLabel>()->text,
            "Finish the level before this one to unlock it.");
  EXPECT_EQ(f.tap("DialogCanvas/LockDialog/Panel/OkButton"), "DialogCanvas/LockDialog/Panel/OkButton");
  EXPECT_FALSE(dialog->active());
  // An open level's button takes its own tap.
  EXPECT_EQ(f.tap("LevelCanvas/Grid/Level2"), "LevelCanvas/Grid/Level2");
  f.engine->runFrame();
  EXPECT_EQ(f.engine->currentSceneIndex(), 3);
  EXPECT_EQ(f.store->getInt("levelno"), 2);
}

}  // namespace
