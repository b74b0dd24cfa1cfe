// A scene that fails to load after the first one: the game says so on stderr naming the file,
// then ends (headless) or shows the message and goes back to the main menu (windowed), unless
// the menu is the scene that failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/scene_failure.h"
#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace {

using namespace sky;
using sky::app::Game;

// Start-up, menu, level; the names in `broken` fail to build as a damaged file would.
Game tinyGame(std::vector<std::string> buildList, std::set<std::string> broken) {
  Game g;
  g.engine = std::make_unique<Engine>();
  g.engine->setBuildList(std::move(buildList));
  g.engine->setSceneBuilder([broken](Engine&, const std::string& name,
                                     std::vector<std::shared_ptr<SceneObject>>& out, std::string& error) {
    if (broken.count(name) != 0) {
      error = "scenes/" + name + ": malformed JSON at byte 7";
      return false;
    }
    out.push_back(SceneObject::make("root-" + name));
    return true;
  });
  return g;
}

struct Case {
  std::string name;
  std::vector<std::string> buildList;
  std::set<std::string> broken;
  int requested;
  bool windowed;
  std::string says;             // in the stderr line and the message
  bool quits;                   // else the menu is loaded
};

TEST(SceneLoadFailure, ReportedThenTheGameEndsOrGoesBackToTheMenu) {
  const std::vector<std::string> all = {"startup.json", "menu.json", "level.json"};
  const std::vector<Case> cases = {
      {"headless, level damaged", all, {"level.json"}, 2, false, "scenes/level.json: malformed JSON", true},
      {"headless, menu damaged", all, {"menu.json"}, 1, false, "scenes/menu.json: malformed JSON", true},
      {"headless, only the start-up scene listed", {"startup.json"}, {}, 1, false,
       "index 1 is not in the build list (scenes/buildlist.json lists 1 scene)", true},
      {"windowed, level damaged", all, {"level.json"}, 2, true, "scenes/level.json: malformed JSON", false},
      {"windowed, menu damaged", all, {"menu.json"}, 1, true, "scenes/menu.json: malformed JSON", true},
      {"windowed, only the start-up scene listed", {"startup.json"}, {}, 1, true,
       "index 1 is not in the build list", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g = tinyGame(c.buildList, c.broken);
    Engine& e = *g.engine;
    std::vector<std::string> shown;
    if (c.windowed) {
      sky::app::handleSceneLoadFailures(g, [&](const std::string& text) { shown.push_back(text); });
    } else {
      sky::app::handleSceneLoadFailures(g);
    }
    const int first = c.requested == 2 ? 1 : 0;
    ASSERT_TRUE(e.loadNow(first)) << e.lastError();
    e.runFrame();
    e.requestLoad(c.requested);
    testing::internal::CaptureStderr();
    e.runFrame();
    const std::string err = testing::internal::GetCapturedStderr();

    ASSERT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(err.rfind("skybus: ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    if (c.windowed) {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_NE(shown[0].find(c.says), std::string::npos) << shown[0];
    }
    EXPECT_EQ(e.quitRequested(), c.quits);
    EXPECT_EQ(g.sceneLoadFailed, c.quits);
    if (c.quits) {
      EXPECT_EQ(e.currentSceneIndex(), first) << "the scene that was on stays until the end";
    } else {
      e.runFrame();
      EXPECT_EQ(e.currentSceneIndex(), 1) << "back at the main menu";
      EXPECT_NE(e.scene().find("root-menu.json"), nullptr);
    }
  }
}

// The real game with a damaged copy of its assets, the bot playing from the start-up scene: the
// scene that fails comes after the first one, and the run ends at once with exit 4 and one line.
TEST(SceneLoadFailure, TheGameSaysWhichFileAndEndsWithExit4) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  auto cut = [&](const char* scene) {
    return [&assets, scene](const fs::path& to) {
      std::ifstream in(assets / "scenes" / scene, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), {});
      std::ofstream(to / "scenes" / scene, std::ios::binary) << text.substr(0, text.size() / 3);
    };
  };
  struct Run {
    std::string name;
    std::function<void(const fs::path&)> damage;
    std::string says;
  };
  const std::vector<Run> runs = {
      {"menu cut short", cut("menu.json"), "skybus: scenes/menu.json: malformed JSON"},
      {"level cut short", cut("level.json"), "skybus: scenes/level.json: malformed JSON"},
      {"build list of the start-up scene alone",
       [](const fs::path& to) { std::ofstream(to / "scenes" / "buildlist.json") << R"({"scenes": ["startup.json"]})"; },
       "skybus: scene load refused: index 1 is not in the build list (scenes/buildlist.json lists 1 scene)"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.name);
    sky::test::TempDir dir;
    fs::copy(assets, dir.path() / "assets", fs::copy_options::recursive);
    r.damage(dir.path() / "assets");
    const sky::test::RunResult res = sky::test::runSkybus(
        {"--headless", "--autopilot", "--max-seconds", "120", "--assets", (dir.path() / "assets").string(),
         "--save-dir", (dir.path() / "save").string()});
    EXPECT_EQ(res.exitCode, sky::app::kExitSceneLoadFailed) << res.err;
    EXPECT_EQ(std::count(res.err.begin(), res.err.end(), '\n'), 1) << res.err;
    EXPECT_EQ(res.err.rfind(r.says, 0), 0u) << res.err;
    EXPECT_NE(res.out.find("levels completed 0 of 15"), std::string::npos) << "the bot saw the game end";
  }
}

}  // namespace
