// Every screen between the start-up scene and the level, and each of their dialogs, keeps its
// layout at a desktop's 16:9, a phone's 20:9 and a tablet's 4:3 with a banner shown at the top:
// nothing reachable overlaps, leaves the screen or its dialog's panel, or lies under the banner.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/game/flow/screen_layout.h"
#include "tests/game/flow/screens_fixture.h"

using namespace sky;

namespace {

struct Size {
  int w, h;
};

class ScreenLayout : public ::testing::TestWithParam<Size>, public ScreensFixture {
 protected:
  void SetUp() override {
    ui = engine->service<UiLayer>();
    ASSERT_NE(ui, nullptr);
    ui->setScreenSize(GetParam().w, GetParam().h);
    // The menu shows the banner half a second after it opens; it stays up until a level.
    ASSERT_TRUE(open(1));
    engine->runSeconds(3.0);
  }
  // Checks the screen as it stands: a banner is up, the named buttons are reachable, and the
  // layout rules hold.
  void check(const std::string& what, const std::set<std::string>& mustReach) {
    SCOPED_TRACE(what + " at " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    // An interstitial that came up on the way is closed first, as the player would.
    for (int i = 0; i < 8 && sandbox->overlays().closeTop(); ++i) engine->runFrame();
    const float strip = test::bannerStrip(sandbox->overlays(), *ui);
    EXPECT_GT(strip, 0.0f) << "no banner shows";
    std::set<std::string> reached;
    for (const UiItem& b : test::reachableButtons(*ui)) {
      reached.insert(engine->scene().pathOf(b.object));
    }
    for (const std::string& path : mustReach) EXPECT_TRUE(reached.count(path)) << path;
    for (const std::string& fault : test::layoutFaults(engine->scene(), *ui, strip)) {
      ADD_FAILURE() << fault;
    }
  }
  UiLayer* ui = nullptr;
};

}  // namespace

TEST_P(ScreenLayout, MenuAndItsExitDialog) {
  check("menu", {"MenuCanvas/PlayButton", "MenuCanvas/MoreAppsButton", "MenuCanvas/RateButton",
                 "MenuCanvas/PrivacyButton", "MenuCanvas/ExitButton", "MenuCanvas/SettingsButton"});
  tap("MenuCanvas/ExitButton");
  engine->runFrame();
  check("exit dialog", {"DialogCanvas/ExitDialog/Panel/YesButton",
                        "DialogCanvas/ExitDialog/Panel/NoButton"});
}

TEST_P(ScreenLayout, MenuSettingsAndItsResetDialog) {
  tap("MenuCanvas/SettingsButton");
  engine->runFrame();
  const std::string p = "DialogCanvas/SettingsDialog/Panel/";
  check("settings", {p + "MusicSlider", p + "EffectsSlider", p + "MuteButton", p + "QualityButton",
                     p + "AssistButton", p + "ResetButton", p + "BackButton"});
  tap(p + "ResetButton");
  engine->runFrame();
  check("reset dialog", {"DialogCanvas/ResetDialog/Panel/YesButton",
                         "DialogCanvas/ResetDialog/Panel/NoButton"});
}

TEST_P(ScreenLayout, LevelSelectionAndItsLockDialog) {
  store->setInt("unlocklevelno", 3);
  ASSERT_TRUE(open(2));
  check("level selection", {"LevelCanvas/BackButton", "LevelCanvas/Grid/Level1",
                            "LevelCanvas/Grid/Level3", "LevelCanvas/LevelsLock/Lock4",
                            "LevelCanvas/LevelsLock/Lock15"});
  tap("LevelCanvas/LevelsLock/Lock4");
  engine->runFrame();
  check("lock dialog", {"DialogCanvas/LockDialog/Panel/OkButton"});
}

TEST_P(ScreenLayout, ShowroomWithAnOwnedAndALockedBusAndItsDialog) {
  ASSERT_TRUE(open(3));
  check("showroom, bus 0", {"ShowroomCanvas/BackButton", "ShowroomCanvas/PrevButton",
                            "ShowroomCanvas/NextButton", "ShowroomCanvas/PlayButton"});
  tap("ShowroomCanvas/NextButton");
  engine->runFrame();
  check("showroom, bus 1 locked", {"ShowroomCanvas/VehicleLock", "ShowroomCanvas/BuyButton",
                                   "ShowroomCanvas/PlayButton", "ShowroomCanvas/NextButton"});
  tap("ShowroomCanvas/PlayButton");
  engine->runFrame();
  check("locked dialog", {"DialogCanvas/LockedDialog/Panel/OkButton"});
}

TEST_P(ScreenLayout, LoadingScreen) {
  ASSERT_TRUE(open(4));
  check("loading", {});
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenLayout,
                         ::testing::Values(Size{1280, 720}, Size{1920, 864}, Size{1024, 768}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });
