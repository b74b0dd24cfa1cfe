// The shipped game drawn in a window and played through input events only: the main menu
// after the consent tap, a level in flight, the crash dialog after flying into a building and
// the video it offers, each compared with its reference image for the GL driver found.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/platform/window/game_window.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::render {
namespace {

using testing::GameWindow;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
// A GL child that hangs (a driver stuck, a loop that never meets its goal) dies by alarm
// instead of holding the suite.
constexpr unsigned kChildSeconds = 240;

struct Shot {
  testing::ChildRun run;
  RgbaImage frame;
};

// Plays `play` in a child on a fresh save folder; it returns "" or what went wrong and leaves
// the frame to compare in the window's last frame.
Shot playAndShoot(std::optional<int> level, const std::function<std::string(GameWindow&)>& play) {
  sky::test::TempDir save;
  const auto file = save.path() / "frame.png";
  Shot shot;
  shot.run = testing::runInChild([&](std::string& renderer) -> std::string {
    ::alarm(kChildSeconds);
    GameWindow g;
    if (std::string e = g.open((save.path() / "save").string(), level, kWidth, kHeight); !e.empty()) return e;
    renderer = g.front().rendererName();
    if (std::string e = play(g); !e.empty()) return e;
    std::string error;
    if (!writePng(file, g.lastFrame(), error)) return error;
    return "";
  });
  std::string error;
  if (shot.run.ok && !readPng(file, shot.frame, error)) {
    shot.run.ok = false;
    shot.run.error = error;
  }
  return shot;
}

// Flies level 1 off its pad: OK on the objective, the lift key until the bus is well up,
// then forward.
std::string takeOff(GameWindow& g) {
  if (!g.until("Dialogs/ObjectiveDialog", 5.0)) return "no objective dialog";
  if (!g.click("Dialogs/ObjectiveDialog/Panel/OkBtn")) return "no OK button";
  g.frames(2);
  if (g.shows("Dialogs/ObjectiveDialog")) return "the OK click did not close the objective";
  g.key(SDLK_SPACE, true);
  g.seconds(3.0);
  g.key(SDLK_SPACE, false);
  return "";
}

SceneObject* bus(GameWindow& g) { return g.engine().scene().findWithTag("Player"); }

TEST(GameScreens, MainMenuAfterConsentMatchesReference) {
  const Shot shot = playAndShoot(std::nullopt, [](GameWindow& g) -> std::string {
    if (!g.until("ConsentCanvas/GDPRDialog", 10.0)) return "no consent dialog on a fresh save";
    if (!g.click("ConsentCanvas/GDPRDialog/Panel/AgreeButton")) return "no agree button";
    for (int i = 0; i < 600 && g.engine().currentSceneIndex() != 1; ++i) g.frame();
    if (g.engine().currentSceneIndex() != 1) return "the menu did not come after consent";
    g.seconds(2.0);  // the ads manager's banner has loaded and shows
    if (!g.shows("MenuCanvas/PlayButton")) return "no play button";
    return "";
  });
  ASSERT_TRUE(shot.run.ok) << shot.run.error;
  testing::expectMatchesReference(shot.frame, shot.run.output, "game_menu");
}

TEST(GameScreens, LevelInFlightMatchesReference) {
  const Shot shot = playAndShoot(1, [](GameWindow& g) -> std::string {
    if (std::string e = takeOff(g); !e.empty()) return e;
    g.key(SDLK_w, true);
    g.seconds(1.5);
    const Vec3 p = bus(g)->position();
    if (p.y < 5.0f) return "the bus is not in the air: y " + std::to_string(p.y);
    if (p.z < 5.0f) return "the bus did not fly forward: z " + std::to_string(p.z);
    return "";
  });
  ASSERT_TRUE(shot.run.ok) << shot.run.error;
  testing::expectMatchesReference(shot.frame, shot.run.output, "game_level_flight");
}

// Flies level 1 into the corner block's tower and waits for the crash offer.
std::string crash(GameWindow& g) {
  if (std::string e = takeOff(g); !e.empty()) return e;
  // A quarter turn to the right, then straight on into the corner block's tower.
  g.key(SDLK_e, true);
  g.seconds(1.5);
  g.key(SDLK_e, false);
  g.key(SDLK_w, true);
  if (!g.until("Dialogs/CrashDialog", 10.0)) return "the bus did not crash";
  g.frames(5);
  if (g.engine().time().timeScale() != 0.0f) return "the game runs on behind the crash offer";
  if (!g.shows("Dialogs/CrashDialog/Panel/WatchVideoBtn")) return "no video offer";
  return "";
}

TEST(GameScreens, CrashDialogMatchesReference) {
  const Shot shot = playAndShoot(1, crash);
  ASSERT_TRUE(shot.run.ok) << shot.run.error;
  testing::expectMatchesReference(shot.frame, shot.run.output, "game_crash_dialog");
}


// The video the crash offer shows is drawn as an ad: its advertiser, headline and picture, the
// test-ad label and the close button.
TEST(GameScreens, OfferedVideoIsDrawnAsAnAdMatchingReference) {
  const Shot shot = playAndShoot(1, [](GameWindow& g) -> std::string {
    if (std::string e = crash(g); !e.empty()) return e;
    g.key(SDLK_w, false);
    if (!g.click("Dialogs/CrashDialog/Panel/WatchVideoBtn")) return "no video button";
    SceneObject* ad = nullptr;
    for (int i = 0; i < 300 && ad == nullptr; ++i) {
      g.frame();
      if (SceneObject* overlay = g.find("AdOverlay")) {
        for (const auto& child : overlay->children()) {
          if (child->name().rfind("Ad_", 0) == 0 && child->activeInTree()) ad = child.get();
        }
      }
    }
    if (ad == nullptr) return "no video showed";
    if (ad->findChild("AdCard") == nullptr || ad->findChild("AdClose") == nullptr) return "the video is not drawn as an ad";
    g.frames(2);
    return "";
  });
  ASSERT_TRUE(shot.run.ok) << shot.run.error;
  testing::expectMatchesReference(shot.frame, shot.run.output, "game_offered_video");
}

}  // namespace
}  // namespace sky::render
