// The guide as drawn: in a frame of the shipped level, the arrow's pixels lie to the right of
// its dial's centre for a goal 90 degrees to the right, and above it for a goal ahead.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/math.h"
#include "platform/look/camera.h"
#include "platform/physics/rigid_body.h"
#include "tests/platform/window/game_window.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::render {
namespace {

using testing::GameWindow;

constexpr float kDegToRad = 0.01745329252f;

// Where the arrow's head sits in the dial, from its centre in units of its radius; false
// when too few pixels of it are there.
bool arrowOffset(GameWindow& g, Vec2& out) {
  auto* ui = g.engine().service<UiLayer>();
  SceneObject* dial = g.find("HUD/Guide/Dial");
  if (ui == nullptr || dial == nullptr) return false;
  const auto rect = ui->screenRect(*dial);
  if (!rect) return false;
  const RgbaImage& f = g.lastFrame();
  double sx = 0, sy = 0;
  int n = 0;
  for (int y = static_cast<int>(rect->y); y < static_cast<int>(rect->y + rect->h) && y < f.height; ++y) {
    for (int x = static_cast<int>(rect->x); x < static_cast<int>(rect->x + rect->w) && x < f.width; ++x) {
      if (x < 0 || y < 0) continue;
      const uint8_t* p = f.at(x, y);
      // The arrow head's magenta: strong red and blue, little green (the shaft is paler).
      if (p[0] > 200 && p[1] < 110 && p[2] > 160) {
        sx += x;
        sy += y;
        ++n;
      }
    }
  }
  if (n < 20) return false;
  const Vec2 c = rect->center();
  const float r = rect->w * 0.5f;
  out = {static_cast<float>(sx / n - c.x) / r, static_cast<float>(sy / n - c.y) / r};
  return true;
}

// The bus `distance` from the open stop, which then lies `bearing` degrees right of the view.
std::string placeGoal(GameWindow& g, float bearing) {
  SceneObject* stop = nullptr;
  for (const auto& root : g.engine().scene().roots()) {
    if (root->activeInTree() && root->findChild("passenger") != nullptr) stop = root.get();
  }
  SceneObject* bus = g.engine().scene().findWithTag("Player");
  Camera* cam = activeCamera(g.engine().scene());
  if (stop == nullptr || bus == nullptr || cam == nullptr) return "no stop, bus or camera";
  const float yaw = cam->object().eulerAngles().y;
  const float a = (yaw + bearing) * kDegToRad;
  const Vec3 s = stop->position();
  bus->getComponent<RigidBody>()->setPosition({s.x - std::sin(a) * 80.0f, 40.0f, s.z - std::cos(a) * 80.0f});
  g.frames(2);
  return "";
}

TEST(GuideFrame, ArrowPointsRightForAGoalNinetyDegreesRight) {
  sky::test::TempDir save;
  const auto run = testing::runInChild([&](std::string& renderer) -> std::string {
    ::alarm(240);
    GameWindow g;
    if (std::string e = g.open((save.path() / "save").string(), 1, 640, 360); !e.empty()) return e;
    renderer = g.front().rendererName();
    if (!g.until("Dialogs/ObjectiveDialog", 5.0)) return "no objective dialog";
    if (!g.click("Dialogs/ObjectiveDialog/Panel/OkBtn")) return "no OK button";
    g.engine().time().setTimeScale(0.0f);  // everything holds still where it is put
    Vec2 off;
    if (std::string e = placeGoal(g, 90.0f); !e.empty()) return e;
    if (!arrowOffset(g, off)) return "no arrow drawn in the dial";
    if (!(off.x > 0.3f && std::fabs(off.y) < 0.15f)) {
      return "goal to the right: arrow at " + std::to_string(off.x) + ", " + std::to_string(off.y);
    }
    if (std::string e = placeGoal(g, 0.0f); !e.empty()) return e;
    if (!arrowOffset(g, off)) return "no arrow drawn in the dial";
    if (!(off.y < -0.1f && std::fabs(off.x) < 0.15f)) {
      return "goal ahead: arrow at " + std::to_string(off.x) + ", " + std::to_string(off.y);
    }
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
}

}  // namespace
}  // namespace sky::render
