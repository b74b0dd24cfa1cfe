// The game in a real X window on a private Xvfb, with input from outside the program: xdotool
// focuses the window and sends keys and mouse buttons through the XTEST extension, as a
// keyboard and a mouse would. A key moves the bus; a click on the pause button pauses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <string>

#include "tests/platform/window/game_window.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/window/xvfb_server.h"
#include "tests/platform/store/temp_dir.h"

// X11's headers define names like None and Bool: they come last.
#include <SDL2/SDL_syswm.h>

namespace sky::render {
namespace {

using testing::GameWindow;
using testing::xdotool;

constexpr int kWidth = 640;
constexpr int kHeight = 360;
constexpr unsigned kChildSeconds = 240;

class X11Input : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::onPath("Xvfb") || !testing::onPath("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool (scripts/deps installs them)";
    }
    server_ = std::make_unique<testing::XvfbServer>(1280, 720);
    ASSERT_FALSE(server_->display().empty()) << "Xvfb did not start";
  }

  // Opens level 1 in a shown window on the private display and runs `play` in a child.
  testing::ChildRun playLevel(const std::function<std::string(GameWindow&, const std::string& window)>& play) {
    const std::string display = server_->display();
    return testing::runInChild([&](std::string&) -> std::string {
      ::alarm(kChildSeconds);
      setenv("DISPLAY", display.c_str(), 1);
      setenv("SDL_VIDEODRIVER", "x11", 1);
      GameWindow g;
      if (std::string e = g.open((save_.path() / "save").string(), 1, kWidth, kHeight, false); !e.empty()) return e;
      SDL_SysWMinfo info;
      SDL_VERSION(&info.version);
      if (SDL_GetWindowWMInfo(g.front().glWindow().handle(), &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return "not an X11 window";
      }
      const std::string window = std::to_string(static_cast<unsigned long>(info.info.x11.window));
      // No window manager: focus it ourselves so the keys reach it.
      if (xdotool({"windowfocus", "--sync", window}) != 0) return "xdotool could not focus the window";
      g.frames(2);
      return play(g, window);
    });
  }

  // A mouse click at the centre of a UI object: move there, press, a few frames, release.
  static std::string click(GameWindow& g, const std::string& window, const std::string& path) {
    SceneObject* o = g.find(path);
    auto* ui = g.engine().service<UiLayer>();
    if (o == nullptr || ui == nullptr || !ui->screenRect(*o)) return "no " + path + " on screen";
    const Vec2 c = ui->screenRect(*o)->center();
    const auto& w = g.front().glWindow();
    const std::string x = std::to_string(static_cast<int>(c.x / w.pixelRatioX()));
    const std::string y = std::to_string(static_cast<int>(c.y / w.pixelRatioY()));
    if (xdotool({"mousemove", "--sync", "--window", window, x, y}) != 0) return "xdotool mousemove failed";
    g.frames(2);
    if (xdotool({"mousedown", "1"}) != 0) return "xdotool mousedown failed";
    g.frames(3);
    if (xdotool({"mouseup", "1"}) != 0) return "xdotool mouseup failed";
    g.frames(3);
    return "";
  }

  static std::string key(GameWindow& g, const char* name, bool down) {
    if (xdotool({down ? "keydown" : "keyup", name}) != 0) return std::string("xdotool could not send ") + name;
    g.frames(1);
    return "";
  }

  sky::test::TempDir save_;
  std::unique_ptr<testing::XvfbServer> server_;
};

TEST_F(X11Input, KeysSentToTheWindowFlyTheBus) {
  const auto run = playLevel([](GameWindow& g, const std::string& window) -> std::string {
    if (std::string e = click(g, window, "Dialogs/ObjectiveDialog/Panel/OkBtn"); !e.empty()) return e;
    if (g.shows("Dialogs/ObjectiveDialog")) return "the click did not close the objective";
    SceneObject* bus = g.engine().scene().findWithTag("Player");
    if (bus == nullptr) return "no bus";
    // Untouched, the bus settles on its pad and stays there.
    g.seconds(1.0);
    const Vec3 start = bus->position();
    g.seconds(1.0);
    if (std::abs(bus->position().y - start.y) > 0.2f) return "the bus moved on its own: y " + std::to_string(start.y) + " to " + std::to_string(bus->position().y);
    if (std::string e = key(g, "space", true); !e.empty()) return e;
    g.seconds(4.0);  // the rotors spin up for about two seconds before the bus lifts
    if (std::string e = key(g, "space", false); !e.empty()) return e;
    const Vec3 up = bus->position();
    if (up.y < start.y + 3.0f) return "the lift key did not lift the bus: y " + std::to_string(up.y);
    if (std::string e = key(g, "w", true); !e.empty()) return e;
    g.seconds(1.5);
    if (std::string e = key(g, "w", false); !e.empty()) return e;
    const float ahead = bus->position().z - up.z;
    if (ahead < 5.0f) return "W did not fly the bus forward: " + std::to_string(ahead) + " m";
    return "";
  });
  EXPECT_TRUE(run.ok) << run.error;
}

TEST_F(X11Input, ClickOnThePauseButtonOpensThePauseDialog) {
  const auto run = playLevel([](GameWindow& g, const std::string& window) -> std::string {
    if (std::string e = click(g, window, "Dialogs/ObjectiveDialog/Panel/OkBtn"); !e.empty()) return e;
    g.seconds(0.5);
    if (g.shows("Dialogs/PauseDialog")) return "paused before the click";
    if (g.engine().time().timeScale() != 1.0f) return "the level does not run";
    if (std::string e = click(g, window, "HUD/controls/PauseBtn"); !e.empty()) return e;
    if (!g.shows("Dialogs/PauseDialog")) return "the click on the pause button did not open the pause dialog";
    if (g.engine().time().timeScale() != 0.0f) return "the game runs on behind the pause dialog";
    // Resume closes it again.
    if (std::string e = click(g, window, "Dialogs/PauseDialog/Panel/ResumeBtn"); !e.empty()) return e;
    if (g.shows("Dialogs/PauseDialog")) return "resume did not close the pause dialog";
    return "";
  });
  EXPECT_TRUE(run.ok) << run.error;
}

}  // namespace
}  // namespace sky::render
