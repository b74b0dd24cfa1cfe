// The main menu's exit dialog and back key, play; the loading bar's waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/loading_script.h"
#include "game/flow/main_menu_scipt.h"
#include "platform/ui/image.h"
#include "tests/game/game_fixture.h"

using namespace sky;

namespace {

// A build list of empty scenes, so the screens' relative loads have somewhere to go; the
// fixture's objects are added after the current scene is entered.
void emptyChain(Engine& e, int current) {
  e.setBuildList({"0", "1", "2", "3", "4", "5", "6"});
  e.setSceneBuilder([](Engine&, const std::string&, std::vector<std::shared_ptr<SceneObject>>&,
                       std::string&) { return true; });
  ASSERT_TRUE(e.loadNow(current));
}

struct Menu : GameFixture {
  MainMenuScipt* menu = nullptr;
  SceneObject* dialog = nullptr;
  SceneObject* loading = nullptr;
  Menu() {
    emptyChain(*engine, 1);
    dialog = hidden("ExitDialog");
    loading = hidden("Loading");
    menu = engine->scene().create("MainMenu")->addComponent<MainMenuScipt>();
    menu->ExitDialoge = refTo(dialog);
    menu->loading = refTo(loading);
    engine->runFrame();
  }
  void back() {
    input->tapKey(Key::Escape);
    engine->runFrame();
    engine->runFrame();  // the key comes up again
  }
};

TEST(MainMenu, BackKeyOpensTheExitDialogAndASecondBackQuits) {
  Menu f;
  f.back();
  EXPECT_TRUE(f.dialog->active());
  EXPECT_FALSE(f.engine->quitRequested());
  f.back();
  EXPECT_TRUE(f.engine->quitRequested());
}

TEST(MainMenu, NoClosesTheDialogAndTheNextBackReopensIt) {
  Menu f;
  f.back();
  SceneObject* no = f.engine->scene().create("No");
  f.menu->ExitBtnNo(no);
  EXPECT_FALSE(f.dialog->active());
  EXPECT_FLOAT_EQ(no->localScale().x, 0.8f);
  f.menu->buttonUnPress(no);
  EXPECT_FLOAT_EQ(no->localScale().x, 1.0f);
  f.back();
  EXPECT_TRUE(f.dialog->active());
  EXPECT_FALSE(f.engine->quitRequested());
}

TEST(MainMenu, PlayShowsTheOverlayAndLoadsTheNextScene) {
  Menu f;
  f.menu->PlayClicked(f.engine->scene().create("Play"));
  EXPECT_TRUE(f.loading->active());
  EXPECT_EQ(f.engine->currentSceneIndex(), 1);  // the load waits for the end of the frame
  f.engine->runFrame();
  EXPECT_EQ(f.engine->currentSceneIndex(), 2);
}

// Frames of 1/32 s: every 0.02 s wait ends on the frame after it began, so the frames it takes
// to leave count the waits (the first frame only starts the routine).
int waitsBeforeTheLoad(float startFill) {
  EngineConfig cfg;
  cfg.frameDt = 1.0f / 32.0f;
  GameFixture f(cfg);
  emptyChain(*f.engine, 4);
  SceneObject* bar = f.engine->scene().create("Bar");
  Image* image = bar->addComponent<Image>();
  image->setFillAmount(startFill);
  auto* loading = f.engine->scene().create("Loading")->addComponent<loadingScript>();
  loading->loadingbar = refTo(image);
  int frames = 0;
  while (f.engine->currentSceneIndex() == 4 && frames < 1000) {
    f.engine->runFrame();
    ++frames;
  }
  EXPECT_EQ(f.engine->currentSceneIndex(), 5);
  return frames - 1;
}

TEST(LoadingScreen, FromEmptyTheBarTakes102WaitsAndFromFullOne) {
  EXPECT_EQ(waitsBeforeTheLoad(0.0f), 102);  // 101 steps of 0.01, the last clamped to 1
  EXPECT_EQ(waitsBeforeTheLoad(1.0f), 1);
}

}  // namespace
