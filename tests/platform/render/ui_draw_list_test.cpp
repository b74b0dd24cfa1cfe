// The UI draw list turns images by their local z rotation: about the pivot, children along,
// and on the generated level the speedometer's needle shows the bus's speed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "platform/render/ui_draw_list.h"
#include "tests/e2e/level_game.h"
#include "tests/platform/ui/ui_fixture.h"

namespace sky::render {
namespace {

const UiPrimitive* primitiveOf(const std::vector<UiPrimitive>& prims, const Color& c) {
  for (const UiPrimitive& p : prims) {
    if (p.kind != UiPrimitive::Kind::Text && p.color == c) return &p;
  }
  return nullptr;
}

TEST(UiDrawList, ImageTurnsAboutItsPivotAndCarriesItsChildren) {
  test::UiFixture f;
  SceneObject* canvas = f.canvas("C");
  // A 10 x 100 bar standing on the screen's centre, turned a quarter clockwise about its foot.
  SceneObject* bar = f.rect(canvas, "Bar", {10, 100});
  bar->getComponent<UiRect>()->pivot = {0.5f, 0.0f};
  bar->addComponent<Image>()->color = {1, 0, 0, 1};
  bar->setLocalEulerAngles({0, 0, -90});
  SceneObject* tip = f.rect(bar, "Tip", {20, 20}, {0, 50});  // at the bar's top end
  auto* tipImg = tip->addComponent<Image>();
  tipImg->color = {0, 1, 0, 1};
  tipImg->shape = ImageShape::Triangle;

  const auto prims = buildUiDrawList(*f.ui);
  const UiPrimitive* b = primitiveOf(prims, {1, 0, 0, 1});
  const UiPrimitive* t = primitiveOf(prims, {0, 1, 0, 1});
  ASSERT_NE(b, nullptr);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(b->kind, UiPrimitive::Kind::Rect);
  EXPECT_EQ(t->kind, UiPrimitive::Kind::Triangle);
  EXPECT_NEAR(b->angle, 90.0f, 1e-3f);
  EXPECT_NEAR(t->angle, 90.0f, 1e-3f);
  // The foot stays on the centre (640, 360); what stood above it now lies to its right.
  EXPECT_NEAR(b->rect.center().x, 690.0f, 1e-3f);
  EXPECT_NEAR(b->rect.center().y, 360.0f, 1e-3f);
  EXPECT_NEAR(t->rect.center().x, 740.0f, 1e-3f);
  EXPECT_NEAR(t->rect.center().y, 360.0f, 1e-3f);
  EXPECT_FLOAT_EQ(b->rect.w, 10.0f);
  EXPECT_FLOAT_EQ(b->rect.h, 100.0f);
  Vec2 c[4];
  cornersOf(*b, c);
  // The bar's upper left corner (its tip's left side) ends at its upper right on screen.
  EXPECT_NEAR(c[0].x, 740.0f, 1e-3f);
  EXPECT_NEAR(c[0].y, 355.0f, 1e-3f);

  // A turn and a pressed look together: the scale is about the centre, the turn about the pivot.
  bar->setLocalScale({0.5f, 0.5f, 1.0f});
  const auto shrunk = buildUiDrawList(*f.ui);
  const UiPrimitive* small = primitiveOf(shrunk, {1, 0, 0, 1});
  ASSERT_NE(small, nullptr);
  EXPECT_FLOAT_EQ(small->rect.h, 50.0f);
  EXPECT_NEAR(small->rect.center().x, 690.0f, 1e-3f);
}

TEST(UiDrawList, UnturnedImagesKeepTheirLaidOutRect) {
  test::UiFixture f;
  SceneObject* canvas = f.canvas("C");
  SceneObject* box = f.rect(canvas, "Box", {30, 40}, {100, 50});
  box->addComponent<Image>()->color = {0, 0, 1, 1};
  const auto prims = buildUiDrawList(*f.ui);
  const UiPrimitive* p = primitiveOf(prims, {0, 0, 1, 1});
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->angle, 0.0f);
  EXPECT_EQ(p->rect, f.ui->screenRect(*box).value());
}

// A rounded button with a shadow: idle it draws the shadow (offset down, soft) then its face;
// held, the face and its caption drop 2 px, darken and lose the shadow; released it is idle
// again. The radius is held to half the shorter side, and a disc's shadow is round.
TEST(UiDrawList, RoundedButtonCastsAShadowAndDropsOntoItWhileHeld) {
  struct Case {
    const char* name;
    ImageShape shape;
    float radius;  // reference pixels
    bool held;
    float drawnRadius;
    bool shadow;
  };
  const Case cases[] = {
      {"idle", ImageShape::Rect, 15, false, 15, true},
      {"held", ImageShape::Rect, 15, true, 15, false},
      {"radius past half", ImageShape::Rect, 80, false, 30, true},
      {"disc", ImageShape::Disc, 0, false, 30, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::UiFixture f;
    f.ui->setScreenSize(2560, 1440);  // scale 2: the radius and the drop scale with the UI
    SceneObject* canvas = f.canvas("C");
    test::UiFixture::Counted counted;
    SceneObject* b = f.button(canvas, "B", {200, 60}, {0, 0}, counted).obj;
    auto* img = b->getComponent<Image>();
    img->color = {0.2f, 0.5f, 0.9f, 1.0f};
    img->shape = c.shape;
    img->radius = c.radius;
    img->shadow = true;
    SceneObject* caption = f.rect(b, "Caption", {100, 30});
    caption->addComponent<TextLabel>()->text = "Go";
    const ScreenRect laid = f.ui->screenRect(*b).value();
    if (c.held) {
      ASSERT_EQ(f.ui->pressAt(laid.center()), b);
    }

    const auto prims = buildUiDrawList(*f.ui);
    std::vector<const UiPrimitive*> shapes;
    const UiPrimitive* text = nullptr;
    for (const UiPrimitive& p : prims) {
      if (p.kind == UiPrimitive::Kind::Text) text = &p;
      else shapes.push_back(&p);
    }
    ASSERT_EQ(shapes.size(), c.shadow ? 2u : 1u);
    ASSERT_NE(text, nullptr);
    const float drop = c.held ? kPressDrop * 2.0f : 0.0f;
    const UiPrimitive& face = *shapes.back();
    EXPECT_EQ(face.kind, c.shape == ImageShape::Disc ? UiPrimitive::Kind::Circle : UiPrimitive::Kind::RoundRect);
    if (face.kind == UiPrimitive::Kind::RoundRect) {
      EXPECT_FLOAT_EQ(face.radius, c.drawnRadius * 2.0f);
    }
    EXPECT_FLOAT_EQ(face.rect.y, laid.y + drop);
    EXPECT_FLOAT_EQ(face.rect.h, laid.h);
    EXPECT_FLOAT_EQ(face.blur, 0.0f);
    EXPECT_FLOAT_EQ(face.color.b, c.held ? 0.9f * kPressShade : 0.9f);
    EXPECT_FLOAT_EQ(text->rect.center().y, laid.center().y + drop);
    if (c.shadow) {
      const UiPrimitive& s = *shapes.front();
      EXPECT_EQ(s.kind, UiPrimitive::Kind::RoundRect);
      EXPECT_FLOAT_EQ(s.radius, c.drawnRadius * 2.0f);
      EXPECT_FLOAT_EQ(s.rect.y, laid.y + laid.h * kShadowDrop);
      EXPECT_FLOAT_EQ(s.blur, laid.h * kShadowBlur);
      EXPECT_FLOAT_EQ(s.color.a, kShadowAlpha);
      EXPECT_EQ(s.color.r, 0.0f);
    }
    if (c.held) {
      f.ui->releaseAt(laid.center());
      EXPECT_EQ(counted.click, 1);
      const auto after = buildUiDrawList(*f.ui);
      EXPECT_EQ(after.size(), 3u);  // shadow, face, caption
      EXPECT_FLOAT_EQ(after[1].rect.y, laid.y);
    }
  }
}

// The level's HUD: the active bus at 10 m/s (held still by a pause) shows 36 and its needle
// stands 36 degrees clockwise of its rest.
TEST(UiDrawList, LevelNeedleTurns36DegreesClockwiseAt10MetresPerSecond) {
  test::LevelGame g;
  g.store->setInt("levelno", 1);
  ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  g.engine->runFrames(2);
  SceneObject* bus = g.engine->scene().findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  SceneObject* needle = g.engine->scene().findPath("HUD/Speedometer/NeedleRest/Needle");
  ASSERT_NE(needle, nullptr);
  auto* img = needle->getComponent<Image>();
  ASSERT_NE(img, nullptr);

  auto needleAngle = [&] {
    const auto prims = buildUiDrawList(*g.engine->service<UiLayer>());
    const UiPrimitive* p = primitiveOf(prims, img->color);
    return p != nullptr ? p->angle : NAN;
  };
  // The rest angle is the holder's: counter-clockwise in the data, clockwise on screen.
  float holderZ = needle->parent()->localEulerAngles().z;
  if (holderZ > 180.0f) holderZ -= 360.0f;

  g.engine->time().setTimeScale(0.0f);  // physics stands still; the body keeps its velocity
  bus->getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 10.0f});
  g.engine->runFrame();
  EXPECT_NEAR(needleAngle(), -holderZ + 36.0f, 1e-3f);
  EXPECT_EQ(g.engine->scene().findPath("HUD/Speedometer/Speed")->getComponent<TextLabel>()->text, "36");

  bus->getComponent<RigidBody>()->setVelocity({0.0f, 0.0f, 0.0f});
  g.engine->runFrame();
  EXPECT_NEAR(needleAngle(), -holderZ, 1e-3f);
}

}  // namespace
}  // namespace sky::render
