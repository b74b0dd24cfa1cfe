// skybus --replay without --headless: the recorded frames play in a window, each with its
// recorded step and input, to the same end as the headless replay; keys pressed in the window
// meanwhile do not reach the game.
#ifdef SKYBUS_HAS_WINDOW
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/window/xvfb_server.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
using render::testing::onPath;
using render::testing::xdotool;
using render::testing::XvfbServer;

std::string printSave(const fs::path& dir) { return runSkybus({"--print-save", "--save-dir", dir.string()}).out; }

// The GL driver keeps a few one-time allocations past exit, which the leak checker of the
// sanitizer build would blame on the game.
constexpr const char* kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

class ReplayInWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    record_ = runSkybus({"--headless", "--save-dir", (dir_.path() / "record").string(), "--record", file().string(),
                         "--autopilot", "--level", "1", "--max-seconds", "20", "--window", "320x180"});
    ASSERT_EQ(record_.exitCode, 3) << record_.out << record_.err;
    headless_ = runSkybus({"--replay", file().string(), "--headless", "--save-dir", save("headless").string()});
    ASSERT_EQ(headless_.exitCode, 0) << headless_.out << headless_.err;
    ASSERT_EQ(printSave(save("headless")), printSave(dir_.path() / "record"));
  }
  fs::path file() const { return dir_.path() / "run.replay"; }
  fs::path save(const std::string& name) const { return dir_.path() / name; }

  // The replay played in a window ended as recorded, on the same save as the headless one.
  void expectSameEnd(const RunResult& shown, const std::string& name) const {
    EXPECT_EQ(shown.exitCode, 0) << shown.out << shown.err;
    EXPECT_NE(shown.out.find("replay ended as recorded"), std::string::npos) << shown.out;
    EXPECT_EQ(shown.err.find("headless instead"), std::string::npos) << shown.err;
    const std::string log = readFile(save(name) / "skybus.log");
    EXPECT_NE(log.find("window: 320x180"), std::string::npos) << "no window was opened:\n" << log;
    EXPECT_EQ(printSave(save(name)), printSave(save("headless")));
  }

  TempDir dir_;
  RunResult record_;
  RunResult headless_;
};

TEST_F(ReplayInWindow, EndsAsTheHeadlessReplayDoes) {
  const RunResult shown = runSkybus({"--replay", file().string(), "--no-vsync", "--save-dir", save("window").string()},
                                    {}, {"SDL_VIDEODRIVER=offscreen", kNoLeakCheck});
  expectSameEnd(shown, "window");
}

TEST_F(ReplayInWindow, WithoutADisplayItPlaysHeadlessAndSaysSo) {
  const RunResult r = runSkybus({"--replay", file().string(), "--save-dir", save("nodisplay").string()}, {},
                                {"SDL_VIDEODRIVER=x11", "DISPLAY=:9876", "WAYLAND_DISPLAY=", kNoLeakCheck});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("; the replay plays headless instead\n"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("replay ended as recorded"), std::string::npos) << r.out;
  EXPECT_EQ(printSave(save("nodisplay")), printSave(save("headless")));
}

// On a private X server with xdotool as the keyboard and the window manager: the lift, a turn
// and the back key, the window hidden and shown (focus lost, which would pause the level) and
// resized, all while it plays, leave the end as recorded.
TEST_F(ReplayInWindow, KeysPressedInTheWindowDoNotChangeTheEnd) {
  if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps installs them)";
  XvfbServer server(640, 360);
  ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  const std::string display = "DISPLAY=" + server.display();
  ::setenv("DISPLAY", server.display().c_str(), 1);  // for xdotool
  SkybusChild child = startSkybus({"--replay", file().string(), "--no-vsync", "--save-dir", save("keys").string()}, {},
                                  {"SDL_VIDEODRIVER=x11", display, kNoLeakCheck});
  bool pressed = false;
  bool found = false;
  for (int i = 0; i < 600 && !child.ended() && !found; ++i) {
    found = xdotool({"search", "--name", "SkyBus", "windowfocus", "--sync"}) == 0;
    if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (found) {
    pressed = xdotool({"keydown", "space", "keydown", "Left"}) == 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pressed = xdotool({"keyup", "space", "keyup", "Left", "key", "Escape"}) == 0 && pressed;
    // Hidden and shown again (the focus goes and comes back, which pauses a level in play),
    // then made larger.
    pressed = xdotool({"search", "--name", "SkyBus", "windowunmap", "--sync", "windowmap", "--sync", "windowsize",
                       "--sync", "480", "270"}) == 0 &&
              pressed;
    pressed = pressed && !child.ended();  // the keys came while the replay still played
  }
  ::unsetenv("DISPLAY");
  const RunResult shown = waitSkybus(child);
  ASSERT_TRUE(pressed) << "no keys reached the window during the replay: " << shown.out << shown.err;
  expectSameEnd(shown, "keys");
}

}  // namespace
}  // namespace sky::test
#endif
