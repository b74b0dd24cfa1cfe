// What the screens show a new player: a locked level is a padlock tile that hides its number,
// the showroom's bus stands whole and centred on its pad with nothing of the UI over it, and
// the menu's privacy button opens the privacy policy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "tests/game/flow/screens_fixture.h"

using namespace sky;

namespace {

// Checks the shipped screens as drawn, combining the UI's rectangles and draw order with a
// projection of the bus meshes onto the same pixel grid. The lock test compares each overlay with
// the button under it. The showroom test runs at several window sizes: footprint() starts the
// extremes, cover() walks the bus's tree and widens them, and the resulting rect is compared with
// the screen and with the UI nodes. It steps through the buses by tapping the next button, so each
// pass depends on the tap of the pass before.
bool hasLabelBelow(const SceneObject& o) {
  const auto* l = o.getComponent<TextLabel>();
  if (l != nullptr && !l->text.empty()) return true;
  for (const auto& c : o.children()) {
    if (hasLabelBelow(*c)) return true;
  }
  return false;
}

// Position in the draw list, where a later node is painted over an earlier one; -1 means the
// object is not drawn at all.
int drawIndex(const UiLayer& ui, const SceneObject* o) {
  const auto nodes = ui.drawList();
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].object == o) return static_cast<int>(i);
  }
  return -1;
}

// The screen rect (pixels, y down) that a shown bus's meshes cover through a camera, and the
// lowest world height of those meshes.
struct Footprint {
  ScreenRect rect;
  float lowest = 0.0f;
  // Set when a corner is at or before the near plane. That corner is left out of rect, so rect
  // can't be relied on when this is true.
  bool behind = false;
};
// Recursive: each mesh box adds its eight projected corners to the running extremes, which the
// caller must start beyond any real value.
void cover(const SceneObject& o, const Camera& cam, Vec2 screen, float& x0, float& y0, float& x1,
           float& y1, Footprint& f) {
  // An inactive object ends the walk here, so its children don't count either.
  if (!o.active()) return;
  if (const auto* look = o.getComponent<MeshLook>()) {
    // Half the view height at distance 1, from a vertical angle in degrees: 60 gives tan 30, about
    // 0.577.
    const float t = std::tan(cam.fov * 0.5f * 3.14159265f / 180.0f);
    const float aspect = screen.x / screen.y;
    for (int c = 0; c < 8; ++c) {
      const Vec3 half = look->size * 0.5f;
      // The three low bits of c choose the signs: c = 5 is +x, -y, +z.
      const Vec3 local{c & 1 ? half.x : -half.x, c & 2 ? half.y : -half.y,
                       c & 4 ? half.z : -half.z};
      const Vec3 world = o.transformPoint(local);
      f.lowest = std::min(f.lowest, world.y);
      // Undoing the camera's rotation puts the corner in camera space, with z pointing forward.
      const Vec3 v = glm::inverse(cam.object().rotation()) * (world - cam.object().position());
      // Must come before the divisions by v.z, which would blow up at zero and mirror points
      // behind the camera.
      if (v.z <= cam.nearClip) {
        f.behind = true;
        continue;
      }
      // Maps -1..1 across the view to pixels: on a 1280 wide screen v.x = 0 lands at 640, and v.x
      // = v.z * t * aspect at 1280.
      const float sx = (v.x / (v.z * t * aspect) + 1.0f) * 0.5f * screen.x;
      // Subtracted from 1 because screen y runs down while world y runs up.
      const float sy = (1.0f - v.y / (v.z * t)) * 0.5f * screen.y;
      x0 = std::min(x0, sx);
      x1 = std::max(x1, sx);
      y0 = std::min(y0, sy);
      y1 = std::max(y1, sy);
    }
  }
  for (const auto& ch : o.children()) cover(*ch, cam, screen, x0, y0, x1, y1, f);
}
Footprint footprint(const SceneObject& bus, const Camera& cam, Vec2 screen) {
  Footprint f;
  // Replaces the default 0, which would win the min for a bus whose meshes are all above height 0.
  // A bus with no shown mesh keeps 1e9 and fails the pad check.
  f.lowest = 1e9f;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  cover(bus, cam, screen, x0, y0, x1, y1, f);
  f.rect = ScreenRect{x0, y0, x1 - x0, y1 - y0};
  return f;
}

class ShowroomFraming : public ::testing::TestWithParam<std::pair<int, int>>,
                        public ScreensFixture {};

}  // namespace

TEST(LevelSelectionLooks, ALockedLevelIsAPadlockTileThatHidesItsNumber) {
  ScreensFixture f;
  f.store->setInt("unlocklevelno", 1);
  ASSERT_TRUE(f.open(2));
  auto* ui = f.engine->service<UiLayer>();
  for (int level = 2; level <= 15; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    const std::string n = std::to_string(level);
    SceneObject* lock = f.at("LevelCanvas/LevelsLock/Lock" + n);
    SceneObject* button = f.at("LevelCanvas/Grid/Level" + n);
    ASSERT_TRUE(lock->activeInTree());
    EXPECT_EQ(ui->screenRect(*lock), ui->screenRect(*button));  // covers it exactly
    EXPECT_GT(drawIndex(*ui, lock), drawIndex(*ui, button));      // drawn over it
    EXPECT_FLOAT_EQ(lock->getComponent<Image>()->color.a, 1.0f);   // nothing shows through
    EXPECT_FALSE(hasLabelBelow(*lock));                             // no "LOCKED" text
    const SceneObject* icon = lock->findChild("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_GE(icon->childCount(), 4u);  // shackle and body, drawn from shapes
    const ScreenRect tile = *ui->screenRect(*lock);
    for (const auto& shape : icon->children()) {
      const ScreenRect r = *ui->screenRect(*shape);
      EXPECT_TRUE(r.x >= tile.x && r.y >= tile.y && r.x + r.w <= tile.x + tile.w &&
                  r.y + r.h <= tile.y + tile.h)
          << shape->name();
    }
  }
  EXPECT_FALSE(f.at("LevelCanvas/LevelsLock/Lock1")->active());
}

TEST_P(ShowroomFraming, EveryBusStandsWholeAndCentredOnItsPadClearOfTheUi) {
  auto* ui = engine->service<UiLayer>();
  // Set before the scene opens, so the layout and the projection use the same size.
  ui->setScreenSize(GetParam().first, GetParam().second);
  ASSERT_TRUE(open(3));
  const SceneObject* camObj = at("Showroom/Camera");
  const SceneObject* pad = at("Showroom/Pad");
  SceneObject* buses = at("Showroom/Buses");
  ASSERT_TRUE(camObj != nullptr && pad != nullptr && buses != nullptr);
  const Camera* cam = camObj->getComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  // The pad's position is its centre, so half its height is added to reach the surface.
  const float padTop = pad->position().y + pad->getComponent<MeshLook>()->size.y * 0.5f;
  const Vec2 screen = ui->screenSize();
  for (size_t i = 0; i < buses->childCount(); ++i) {
    SCOPED_TRACE("bus " + std::to_string(i));
    const SceneObject* bus = buses->child(i);
    ASSERT_TRUE(bus->active());
    EXPECT_NEAR(bus->position().x, pad->position().x, 1e-4f);
    EXPECT_NEAR(bus->position().z, pad->position().z, 1e-4f);
    const Footprint fp = footprint(*bus, *cam, screen);
    EXPECT_NEAR(fp.lowest, padTop, 0.02f);  // on the pad, not in it or above it
    ASSERT_FALSE(fp.behind);
    EXPECT_TRUE(fp.rect.x > 0 && fp.rect.y > 0 && fp.rect.x + fp.rect.w < screen.x &&
                fp.rect.y + fp.rect.h < screen.y)
        << "clipped";
    // The tolerance scales with the window: at 1280x720 the centre may be 64 px off across and
    // 57.6 px off down.
    EXPECT_NEAR(fp.rect.center().x, screen.x * 0.5f, screen.x * 0.05f);
    EXPECT_NEAR(fp.rect.center().y, screen.y * 0.5f, screen.y * 0.08f);
    // No button, badge or text of the showroom lies over the bus.
    for (const UiNode& n : ui->drawList()) {
      const std::string path = engine->scene().pathOf(n.object);
      // Paths that start elsewhere, such as another canvas, are not judged here.
      if (path.rfind("ShowroomCanvas/", 0) != 0) continue;
      // Plain images are let through, so a backdrop may lie behind or around the bus.
      const bool drawsOver = n.object->getComponent<Button>() != nullptr ||
                             n.object->getComponent<TextLabel>() != nullptr;
      if (!drawsOver) continue;
      EXPECT_FALSE(n.rect.overlaps(fp.rect)) << path << " covers the bus";
    }
    // Brings up the bus that the next pass expects to be active.
    tap("ShowroomCanvas/NextButton");
    engine->runFrame();
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, ShowroomFraming,
                         ::testing::Values(std::pair{1280, 720}, std::pair{1920, 864},
                                           std::pair{2520, 1080}, std::pair{1024, 768}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& p) {
                           // Names the case after its size, such as 1280x720, so a failure shows
                           // the window it happened in.
                           return std::to_string(p.param.first) + "x" +
                                  std::to_string(p.param.second);
                         });

TEST(MenuLooks, PrivacyPolicyButtonOpensThePrivacyLink) {
  ScreensFixture f;
  ASSERT_TRUE(f.open(1));
  f.ads->PrivacyPloicyURL_Android = "https://example.com/skybus/privacy";
  // Only the growth in the list counts, so links opened before the tap don't matter.
  const size_t before = f.engine->openedUrls().size();
  EXPECT_EQ(f.tap("MenuCanvas/PrivacyButton"), "MenuCanvas/PrivacyButton");
  ASSERT_EQ(f.engine->openedUrls().size(), before + 1);
  EXPECT_EQ(f.engine->openedUrls().back(), "https://example.com/skybus/privacy");
  EXPECT_EQ(f.at("MenuCanvas/PrivacyButton")->getComponent<TextLabel>()->text, "Privacy policy");
}
