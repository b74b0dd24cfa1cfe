#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace sky::test {
namespace {

struct LayoutCase {
  int w, h;
  float scale;
  ScreenRect centred, corner, topBar, panel, inset;
};

// Expected rects worked out by hand: the reference is 1280x720 and scale = min(w/1280, h/720).
const LayoutCase kCases[] = {
    {1280, 720, 1.0f, {540, 310, 200, 100}, {1170, 660, 100, 50}, {0, 0, 1280, 80},
     {440, 210, 400, 300}, {450, 220, 380, 280}},
    {2560, 1440, 2.0f, {1080, 620, 400, 200}, {2340, 1320, 200, 100}, {0, 0, 2560, 160},
     {880, 420, 800, 600}, {900, 440, 760, 560}},
    // Wider than 16:9: the height rules, the canvas is 1920 reference pixels wide.
    {1920, 720, 1.0f, {860, 310, 200, 100}, {1810, 660, 100, 50}, {0, 0, 1920, 80},
     {760, 210, 400, 300}, {770, 220, 380, 280}},
};

TEST(UiLayout, AnchorsPivotAndSizeFollowTheScreen) {
  for (const LayoutCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    UiFixture f;
    f.ui->setScreenSize(c.w, c.h);
    SceneObject* root = f.canvas("Canvas");
    SceneObject* centred = f.rect(root, "Centred", {200, 100});

    SceneObject* corner = f.rect(root, "Corner", {100, 50}, {-10, 10});
    auto* cr = corner->getComponent<UiRect>();
    cr->anchorMin = cr->anchorMax = {1, 0};
    cr->pivot = {1, 0};

    SceneObject* bar = f.rect(root, "TopBar", {0, 80});
    auto* br = bar->getComponent<UiRect>();
    br->anchorMin = {0, 1};
    br->anchorMax = {1, 1};
    br->pivot = {0.5f, 1};

    SceneObject* panel = f.rect(root, "Panel", {400, 300});
    SceneObject* inset = f.rect(panel, "Inset", {-20, -20});
    auto* ir = inset->getComponent<UiRect>();
    ir->anchorMin = {0, 0};
    ir->anchorMax = {1, 1};

    EXPECT_FLOAT_EQ(f.ui->scale(), c.scale);
    EXPECT_EQ(f.ui->screenRect(*centred), c.centred);
    EXPECT_EQ(f.ui->screenRect(*corner), c.corner);
    EXPECT_EQ(f.ui->screenRect(*bar), c.topBar);
    EXPECT_EQ(f.ui->screenRect(*panel), c.panel);
    EXPECT_EQ(f.ui->screenRect(*inset), c.inset);
    // The draw list lays out the same rects.
    bool seen = false;
    for (const UiNode& n : f.ui->drawList()) {
      if (n.object == inset) {
        EXPECT_EQ(n.rect, c.inset);
        seen = true;
      }
    }
    EXPECT_TRUE(seen);
  }
}

TEST(UiLayout, ObjectsOutsideACanvasHaveNoRect) {
  UiFixture f;
  SceneObject* loose = f.engine.scene().create("Loose");
  loose->addComponent<UiRect>();
  EXPECT_FALSE(f.ui->screenRect(*loose).has_value());
  // A canvas fills the screen whatever its own UiRect says.
  SceneObject* root = f.canvas("Canvas");
  root->addComponent<UiRect>()->sizeDelta = {10, 10};
  EXPECT_EQ(f.ui->screenRect(*root), (ScreenRect{0, 0, 1280, 720}));
}

TEST(UiLayout, DrawOrderIsSortOrderThenTreeOrder) {
  UiFixture f;
  SceneObject* top = f.canvas("Top", 10);  // first in the tree, drawn last
  SceneObject* a = f.canvas("A", 0);
  SceneObject* a1 = f.rect(a, "A1", {10, 10});
  SceneObject* hidden = f.rect(a, "Hidden", {10, 10});
  hidden->setActive(false);
  SceneObject* b = f.canvas("B", 0);
  // A canvas inside another is its own layer and fills the screen.
  SceneObject* popup = f.engine.scene().create("Popup", a1);
  popup->addComponent<Canvas>()->sortOrder = 5;
  std::vector<SceneObject*> order;
  for (const UiNode& n : f.ui->drawList()) order.push_back(n.object);
  EXPECT_EQ(order, (std::vector<SceneObject*>{a, a1, b, popup, top}));
  EXPECT_EQ(f.ui->screenRect(*popup), (ScreenRect{0, 0, 1280, 720}));
  // The walk without layout meets the same objects in the same order.
  EXPECT_EQ(f.ui->drawnObjects(), order);
  // A disabled canvas draws nothing of its own; a nested one switched off is part of its parent's.
  b->getComponent<Canvas>()->setEnabled(false);
  popup->getComponent<Canvas>()->setEnabled(false);
  order.clear();
  for (const UiNode& n : f.ui->drawList()) order.push_back(n.object);
  EXPECT_EQ(order, (std::vector<SceneObject*>{a, a1, popup, top}));
  EXPECT_EQ(f.ui->drawnObjects(), order);
}

TEST(UiLayout, ScreenSizeAndReferenceAreKeptSane) {
  UiFixture f;
  f.ui->setScreenSize(0, -5);
  EXPECT_EQ(f.ui->screenSize(), Vec2(1, 1));
  f.ui->setReferenceResolution(0.0f, std::nanf(""));
  EXPECT_EQ(f.ui->referenceResolution(), Vec2(1, 1));
  EXPECT_GT(f.ui->scale(), 0.0f);
}

}  // namespace
}  // namespace sky::test
