// The level selection as the autopilot sees it, in the real game: a locked level's overlay takes
// the tap (hit-testing alone, no script check) and the level does not start; the level it picks
// is the highest one a tap reaches.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/autopilot/screen_navigator.h"
#include "app/autopilot/screen_reader.h"
#include "app/game_setup.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {

namespace {

constexpr int kLevelSelection = 2;

struct GridGame {
  TempDir save;
  app::Game game;

  // The real game opened on the level selection, with "unlocklevelno" stored first (or not).
  explicit GridGame(std::optional<int> unlocked) {
    AdsManager::resetProcessState();
    {
      PreferenceStore store(save.path());
      if (unlocked) store.setInt("unlocklevelno", *unlocked);
      store.flush();
    }
    app::Options o;
    o.headless = true;
    o.saveDir = save.path().string();
    o.scene = kLevelSelection;
    o.sceneGiven = true;
    std::string error;
    ok = app::buildGame(o, std::string(SKYBUS_SOURCE_DIR) + "/assets", game, error);
    EXPECT_TRUE(ok) << error;
    if (ok) game.engine->runFrames(2);
  }
  ~GridGame() {
    game.engine.reset();
    AdsManager::resetProcessState();
  }
  bool ok = false;
};

}  // namespace

TEST(LevelGridPick, ALockedLevelsOverlayTakesTheTapAndTheLevelDoesNotStart) {
  GridGame g(std::nullopt);  // a fresh save: only level 1 open
  ASSERT_TRUE(g.ok);
  Engine& e = *g.game.engine;
  auto* ui = e.service<UiLayer>();
  ASSERT_NE(ui, nullptr);
  SceneObject* level2 = e.scene().findPath("LevelCanvas/Grid/Level2");
  ASSERT_NE(level2, nullptr);
  const auto rect = ui->screenRect(*level2);
  ASSERT_TRUE(rect.has_value());

  SceneObject* took = ui->tapAt(rect->center());
  ASSERT_NE(took, nullptr);
  EXPECT_EQ(e.scene().pathOf(took), "LevelCanvas/LevelsLock/Lock2");
  e.runFrames(10);
  EXPECT_EQ(e.currentSceneIndex(), kLevelSelection);
  EXPECT_FALSE(g.game.store->hasKey("levelno"));
  // The scene wiring opens the lock dialog over the grid; its OK closes it.
  SceneObject* dialog = e.scene().findPath("DialogCanvas/LockDialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeInTree());
  SceneObject* ok = e.scene().findPath("DialogCanvas/LockDialog/Panel/OkButton");
  ASSERT_NE(ok, nullptr);
  const auto okRect = ui->screenRect(*ok);
  ASSERT_TRUE(okRect.has_value());
  EXPECT_EQ(ui->tapAt(okRect->center()), ok);
  e.runFrames(2);
  EXPECT_FALSE(dialog->activeInTree());

  // What the autopilot reads off the same screen: level 2 unreachable, level 1 offered.
  autopilot::ScreenReader reader(e);
  reader.refresh();
  const auto grid = reader.levelButtons();
  ASSERT_EQ(grid.size(), 15u);
  for (const auto& b : grid) EXPECT_EQ(b.reachable, b.number == 1) << "level " << b.number;
  EXPECT_EQ(autopilot::ScreenNavigator::nextLevelOffered(grid), 1);

  // The open level does start: its number is stored and the showroom comes next.
  SceneObject* level1 = e.scene().findPath("LevelCanvas/Grid/Level1");
  ASSERT_NE(level1, nullptr);
  const auto rect1 = ui->screenRect(*level1);
  ASSERT_TRUE(rect1.has_value());
  EXPECT_EQ(ui->tapAt(rect1->center()), level1);
  e.runFrames(2);
  EXPECT_EQ(g.game.store->getInt("levelno"), 1);
  EXPECT_EQ(e.currentSceneIndex(), kLevelSelection + 1);
}

// The level the grid offers is the highest open one; a store value below 1 is mended to 1, so
// level 1 is there to tap.
TEST(LevelGridPick, OffersTheHighestOpenLevel) {
  struct Case {
    std::optional<int> unlocked;
    int offered;
  };
  for (const Case& c : {Case{std::nullopt, 1}, Case{3, 3}, Case{15, 15}, Case{0, 1}, Case{-4, 1}}) {
    GridGame g(c.unlocked);
    ASSERT_TRUE(g.ok);
    autopilot::ScreenReader reader(*g.game.engine);
    reader.refresh();
    EXPECT_EQ(autopilot::ScreenNavigator::nextLevelOffered(reader.levelButtons()), c.offered)
        << "unlocklevelno " << c.unlocked.value_or(-999);
  }
}

}  // namespace sky::test
