// The level's HUD keeps its layout at a desktop's 16:9, a phone's 20:9 (1920x864, and a
// phone's own 915x412) and a tablet's 4:3: in flight with either control scheme and with each
// dialog open in turn, no reachable button overlaps another, leaves the screen or its dialog's
// panel, or lies in the top strip kept for a banner; and nothing of the HUD is drawn over the
// bus in the default view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/look/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "tests/e2e/level_game.h"
#include "tests/game/flow/screen_layout.h"

namespace sky::test {
namespace {

constexpr float kDegToRad = 0.01745329252f;
constexpr float kBannerRefHeight = 50.0f;  // the strip kept free, in reference pixels

struct Size {
  int w, h;
};

// Where a world point lands on the screen through `cam` (nothing when it is behind it).
std::optional<Vec2> project(const Camera& cam, Vec3 world, Vec2 screen) {
  const Vec3 p = cam.object().inverseTransformPoint(world);
  if (p.z <= 0.01f) return std::nullopt;
  const float t = std::tan(cam.fov * 0.5f * kDegToRad);
  const float aspect = screen.x / screen.y;
  return Vec2{screen.x * 0.5f * (1.0f + p.x / (p.z * t * aspect)), screen.y * 0.5f * (1.0f - p.y / (p.z * t))};
}

// The bus's box as it shows on the screen.
std::optional<ScreenRect> busOnScreen(const Camera& cam, const SceneObject& bus, Vec2 screen) {
  const BoxCollider* box = bus.getComponent<BoxCollider>();
  if (box == nullptr) return std::nullopt;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (int i = 0; i < 8; ++i) {
    const Vec3 h = box->size() * 0.5f;
    const Vec3 corner = box->center() + Vec3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
    const auto s = project(cam, bus.transformPoint(corner), screen);
    if (!s) return std::nullopt;
    x0 = std::min(x0, s->x), y0 = std::min(y0, s->y), x1 = std::max(x1, s->x), y1 = std::max(y1, s->y);
  }
  return ScreenRect{x0, y0, x1 - x0, y1 - y0};
}

bool under(const SceneObject* o, const std::string& rootName) {
  for (; o != nullptr; o = o->parent()) {
    if (o->parent() == nullptr) return o->name() == rootName;
  }
  return false;
}

class LevelHudLayout : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    ui = g.engine->service<UiLayer>();
    ASSERT_NE(ui, nullptr);
    ui->setScreenSize(GetParam().w, GetParam().h);
    ASSERT_TRUE(g.loadLevel(1)) << g.engine->lastError();
    bus = g.engine->scene().findWithTag("Player");
    ASSERT_NE(bus, nullptr);
    dialogs = g.engine->scene().findPath("Dialogs");
    ASSERT_NE(dialogs, nullptr);
  }
  Scene& scene() { return g.engine->scene(); }
  void closeDialogs() {
    for (const auto& d : dialogs->children()) d->setActive(false);
  }
  std::set<std::string> reached() {
    std::set<std::string> out;
    for (const UiItem& b : reachableButtons(*ui)) out.insert(scene().pathOf(b.object));
    return out;
  }
  void check(const std::string& what, const std::set<std::string>& mustReach) {
    SCOPED_TRACE(what + " at " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    const std::set<std::string> r = reached();
    for (const std::string& path : mustReach) EXPECT_TRUE(r.count(path)) << path << " is not reachable";
    for (const std::string& fault : layoutFaults(scene(), *ui, kBannerRefHeight * ui->scale())) {
      ADD_FAILURE() << fault;
    }
  }
  // Nothing of the HUD canvas is drawn over the bus as the active camera shows it.
  void checkBusClear(const std::string& what) {
    SCOPED_TRACE(what + " at " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h));
    const Camera* cam = activeCamera(scene());
    ASSERT_NE(cam, nullptr);
    const auto busRect = busOnScreen(*cam, *bus, ui->screenSize());
    ASSERT_TRUE(busRect.has_value()) << "the bus is behind the camera";
    const ScreenRect screen{0.0f, 0.0f, ui->screenSize().x, ui->screenSize().y};
    EXPECT_TRUE(busRect->overlaps(screen)) << "the bus is off the screen " << describe(*busRect);
    for (const UiNode& n : ui->drawList()) {
      if (!under(n.object, "HUD")) continue;
      const bool drawn = n.object->getComponent<Image>() != nullptr ||
                         (n.object->getComponent<TextLabel>() != nullptr &&
                          !n.object->getComponent<TextLabel>()->text.empty());
      if (drawn && n.rect.overlaps(*busRect)) {
        ADD_FAILURE() << scene().pathOf(n.object) << " " << describe(n.rect) << " covers the bus "
                      << describe(*busRect);
      }
    }
  }
  LevelGame g;
  UiLayer* ui = nullptr;
  SceneObject* bus = nullptr;
  SceneObject* dialogs = nullptr;
};

const std::set<std::string> kFlightButtons = {
    "HUD/controls/PauseBtn",      "HUD/controls/CameraBtn",      "HUD/controls/ControlModeBtn",
    "HUD/controls/HornBtn",       "HUD/controls/RadioBtn",       "HUD/controls/BrakeBtn",
    "HUD/controls/NosBtn",        "HUD/controls/LeftSignalBtn",  "HUD/controls/HazardBtn",
    "HUD/controls/RightSignalBtn", "HUD/controls/GearBtn",       "HUD/controls/LiftLever",
    "HUD/controls/Joystick",      "HUD/controls/YawStick"};

TEST_P(LevelHudLayout, InFlightWithEitherControlScheme) {
  closeDialogs();
  g.engine->runFrame();
  check("joystick scheme", kFlightButtons);
  scene().findPath("HUD/controls/SteerControls")->setActive(true);
  g.engine->runFrame();
  std::set<std::string> steer = kFlightButtons;
  steer.insert({"HUD/controls/SteerControls/RaceBtn", "HUD/controls/SteerControls/LeftBtn",
                "HUD/controls/SteerControls/RightBtn"});
  check("button scheme", steer);
}

// The read-outs each have their own place: none lies on another or under a reachable button,
// the landing aid's frame and the all-aboard message included (shown as near a pad).
TEST_P(LevelHudLayout, ReadoutsKeepClearOfEachOtherAndOfTheButtons) {
  closeDialogs();
  scene().findPath("HUD/LandingAid")->setActive(true);
  scene().findPath("HUD/Guide/Message")->setActive(true);
  g.engine->runFrame();
  const char* readouts[] = {"HUD/Guide",       "HUD/ParkingBar",  "HUD/ParkingLabel", "HUD/Cash",
                            "HUD/TimerBox",    "HUD/Speedometer", "HUD/Altitude",     "HUD/LandingAid",
                            "HUD/Guide/Message"};
  std::vector<std::pair<std::string, ScreenRect>> rects;
  for (const char* path : readouts) {
    SceneObject* o = scene().findPath(path);
    ASSERT_NE(o, nullptr) << path;
    const auto r = ui->screenRect(*o);
    ASSERT_TRUE(r.has_value()) << path;
    EXPECT_TRUE(within(*r, {0.0f, 0.0f, ui->screenSize().x, ui->screenSize().y})) << path << " leaves the screen";
    for (const auto& [other, rect] : rects) EXPECT_FALSE(r->overlaps(rect)) << path << " lies on " << other;
    for (const UiItem& b : reachableButtons(*ui)) {
      EXPECT_FALSE(r->overlaps(b.rect)) << path << " lies on " << scene().pathOf(b.object);
    }
    rects.emplace_back(path, *r);
  }
  // Nothing but its fill is drawn on the parking bar.
  const ScreenRect bar = rects[1].second;
  for (const UiNode& n : ui->drawList()) {
    if (!under(n.object, "HUD") || n.object->parent() == nullptr) continue;
    const std::string path = scene().pathOf(n.object);
    if (path.rfind("HUD/ParkingBar", 0) == 0 || path == "HUD/controls") continue;
    if (n.rect.overlaps(bar)) ADD_FAILURE() << path << " lies on the parking bar";
  }
}

TEST_P(LevelHudLayout, EachDialogOpenInTurn) {
  const std::set<std::string> expected = {"ObjectiveDialog", "ControlModeDialog", "PauseDialog",
                                          "LevelCompleteDialog", "LevelFailDialog", "CrashDialog",
                                          "TimeUpDialog"};
  std::set<std::string> seen;
  for (const auto& d : dialogs->children()) {
    closeDialogs();
    d->setActive(true);
    g.engine->runFrame();
    seen.insert(d->name());
    int onPanel = 0;
    for (const std::string& path : reached()) {
      EXPECT_EQ(path.rfind("HUD/", 0), std::string::npos) << path << " is reachable under " << d->name();
      if (path.rfind("Dialogs/" + d->name() + "/Panel/", 0) == 0) ++onPanel;
    }
    EXPECT_GE(onPanel, 1) << d->name() << " has no reachable button on its panel";
    check(d->name(), {});
  }
  EXPECT_EQ(seen, expected);
}

// In the default view the bus is clear of the HUD: standing at the start, and in forward
// flight over the roofs.
TEST_P(LevelHudLayout, NothingCoversTheBusInTheDefaultView) {
  closeDialogs();
  g.engine->runSeconds(2.0);
  checkBusClear("at the start");

  RigidBody* body = bus->getComponent<RigidBody>();
  ASSERT_NE(body, nullptr);
  body->setPosition(bus->position() + Vec3{0.0f, 35.0f, 0.0f});
  g.engine->runFrame();
  g.input->setAxis("Vertical", 1.0f);
  for (int i = 0; i < 4 * 60; ++i) {
    // Held level over the roofs while it gathers speed.
    const Vec3 p = bus->position();
    if (p.y < 35.0f) body->setPosition({p.x, 35.0f, p.z});
    g.engine->runFrame();
  }
  EXPECT_GT(std::hypot(body->velocity().x, body->velocity().z), 3.0f) << "the bus does not fly forward";
  checkBusClear("in forward flight");
}

// Each control button wears an icon drawn from shapes, above its caption and inside it.
TEST_P(LevelHudLayout, ButtonsWearIconsDrawnFromShapes) {
  closeDialogs();
  g.engine->runFrame();
  const char* buttons[] = {"PauseBtn", "CameraBtn", "HornBtn",       "RadioBtn",      "BrakeBtn",
                           "NosBtn",   "GearBtn",   "LeftSignalBtn", "RightSignalBtn", "HazardBtn"};
  for (const char* name : buttons) {
    SCOPED_TRACE(name);
    SceneObject* button = scene().findPath(std::string("HUD/controls/") + name);
    ASSERT_NE(button, nullptr);
    SceneObject* icon = button->findChild("Icon");
    ASSERT_NE(icon, nullptr);
    const auto box = ui->screenRect(*button);
    ASSERT_TRUE(box.has_value());
    size_t parts = 0;
    for (const auto& part : icon->children()) {
      const Image* img = part->getComponent<Image>();
      ASSERT_NE(img, nullptr) << part->name();
      EXPECT_FALSE(img->raycastTarget) << part->name() << " would take the button's presses";
      const auto r = ui->screenRect(*part);
      ASSERT_TRUE(r.has_value());
      EXPECT_TRUE(within(*r, *box, 2.0f)) << part->name() << " sticks out of its button " << describe(*r);
      ++parts;
    }
    EXPECT_GE(parts, 2u);
    const TextLabel* caption = button->findChild("Label")->getComponent<TextLabel>();
    EXPECT_GE(caption->text.size(), 4u) << "a caption, not a sign: " << caption->text;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LevelHudLayout,
                         ::testing::Values(Size{1280, 720}, Size{1920, 864}, Size{1024, 768}, Size{915, 412}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                           return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
}  // namespace sky::test
