/*
 * Exercises how a press finds its target among overlapping canvases and siblings, and which button
 * events follow from it. The tests build small scenes through UiFixture, then compare the object
 * that took the press and the listener counts with what is expected. Direct calls such as tapAt
 * act at once, while events queued with push wait for the next engine frame. The last two tests
 * read the list of interactables instead of pressing anything.
 */
#include <gtest/gtest.h>

#include "tests/platform/ui/ui_fixture.h"

namespace sky::test {
namespace {

TEST(UiPointer, OverlayTakesThePressOfTheButtonItCovers) {
  UiFixture f;
  // The overlay's canvas comes first in the tree but sorts above the game's.
  SceneObject* ads = f.canvas("Ads", 100);
  SceneObject* hud = f.canvas("Hud", 0);
  UiFixture::Counted play;
  f.button(hud, "Play", {200, 100}, {0, 0}, play);
  SceneObject* overlay = f.rect(ads, "Overlay", {1280, 720});
  overlay->addComponent<Image>();

  const Vec2 p = f.centreOf(play.obj);
  EXPECT_EQ(f.ui->tapAt(p), overlay);
  EXPECT_EQ(play.press + play.release + play.click, 0);

  overlay->setActive(false);
  EXPECT_EQ(f.ui->tapAt(p), play.obj);
  EXPECT_EQ(play.press, 1);
  EXPECT_EQ(play.click, 1);
}

TEST(UiPointer, OnlyRaycastTargetsBlock) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  UiFixture::Counted play;
  f.button(root, "Play", {200, 100}, {0, 0}, play);
  // Later siblings draw on top; a decoration without raycastTarget, a bare rect or a label
  // lets presses through.
  SceneObject* glow = f.rect(root, "Glow", {400, 400});
  glow->addComponent<Image>()->raycastTarget = false;
  f.rect(root, "Group", {400, 400});
  SceneObject* label = f.rect(root, "Label", {400, 400});
  label->addComponent<TextLabel>()->text = "PLAY";
  // The three siblings added after the button are 400x400 against its 200x100, so they all lie
  // over the tapped point, and one that blocked would be returned here instead.
  EXPECT_EQ(f.ui->tapAt(f.centreOf(play.obj)), play.obj);
  EXPECT_EQ(play.click, 1);
  // A disabled Image component does not block either, an enabled one does.
  SceneObject* cover = f.rect(root, "Cover", {400, 400});
  auto* img = cover->addComponent<Image>();
  img->setEnabled(false);
  EXPECT_EQ(f.ui->tapAt(f.centreOf(play.obj)), play.obj);
  img->setEnabled(true);
  EXPECT_EQ(f.ui->tapAt(f.centreOf(play.obj)), cover);
  EXPECT_EQ(play.click, 2);
  EXPECT_EQ(f.ui->tapAt({5, 5}), nullptr);
}

TEST(UiPointer, PressOnAChildImageReachesItsButton) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  UiFixture::Counted play;
  f.button(root, "Play", {200, 100}, {0, 0}, play);
  SceneObject* icon = f.rect(play.obj, "Icon", {50, 50});
  icon->addComponent<Image>();
  // The icon lies under the point but has no Button, so the press passes up to its parent, which
  // is also what tapAt reports.
  EXPECT_EQ(f.ui->tapAt(f.centreOf(icon)), play.obj);
  EXPECT_EQ(play.click, 1);
}

TEST(UiPointer, PressReleaseAndClick) {
  struct Case {
    const char* name;
    bool downOnButton, upOnButton;
    int press, release, click;
  };
  const Case cases[] = {
      {"tap", true, true, 1, 1, 1},
      {"release outside", true, false, 1, 1, 0},
      {"down outside, up on it", false, true, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiFixture f;
    SceneObject* root = f.canvas("Canvas");
    UiFixture::Counted b;
    f.button(root, "B", {200, 100}, {0, 0}, b);
    // As a full-screen image added after the button, this would take the presses of all three
    // cases if it stayed under the canvas.
    SceneObject* bg = f.rect(root, "Under", {1280, 720});
    bg->addComponent<Image>();
    bg->setParent(nullptr);  // not under a canvas: never hit
    const Vec2 on = f.centreOf(b.obj);
    const Vec2 off{10, 10};
    f.ui->pressAt(c.downOnButton ? on : off);
    EXPECT_EQ(b.press, c.press);
    EXPECT_EQ(b.release, 0);
    // The release goes to the button that took the press, wherever the pointer is by then: the
    // second case gets its release at (10, 10), the third gets none although it ends on the
    // button. A click needs both ends on it.
    f.ui->releaseAt(c.upOnButton ? on : off);
    EXPECT_EQ(b.press, c.press);
    EXPECT_EQ(b.release, c.release);
    EXPECT_EQ(b.click, c.click);
  }
}

TEST(UiPointer, InteractableGatesPressAndClickButNotTheEndOfAPress) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  UiFixture::Counted b;
  f.button(root, "B", {200, 100}, {0, 0}, b);
  auto* button = b.obj->getComponent<Button>();
  const Vec2 p = f.centreOf(b.obj);

  button->interactable = false;
  EXPECT_EQ(f.ui->tapAt(p), b.obj);  // still takes the press, so nothing below gets it
  EXPECT_EQ(b.press + b.release + b.click, 0);

  button->interactable = true;
  f.ui->pressAt(p);
  button->interactable = false;  // turned off while held: the press ends, no click
  f.ui->releaseAt(p);
  EXPECT_EQ(b.press, 1);
  EXPECT_EQ(b.release, 1);
  EXPECT_EQ(b.click, 0);
}

TEST(UiPointer, QueuedPointerEventsAreDispatchedAtTheStartOfTheFrame) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  UiFixture::Counted b;
  f.button(root, "B", {200, 100}, {0, 0}, b);
  const Vec2 p = f.centreOf(b.obj);
  f.push(PointerEvent::Type::Down, 0, p);
  EXPECT_EQ(b.press, 0);  // nothing happens until the frame runs
  f.engine.runFrame();
  EXPECT_EQ(b.press, 1);
  // Both events are handled within one frame. The lift at x 645 is still inside the button's
  // 540..740, so it counts as a click.
  f.push(PointerEvent::Type::Move, 0, p + Vec2{5, 0});
  f.push(PointerEvent::Type::Up, 0, p + Vec2{5, 0});
  f.engine.runFrame();
  EXPECT_EQ(b.release, 1);
  EXPECT_EQ(b.click, 1);
}

TEST(UiPointer, HandlerMayHideItsOwnScreen) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  UiFixture::Counted b;
  f.button(root, "B", {200, 100}, {0, 0}, b);
  // This runs after the press has ended but before the click is raised, so the button's state has
  // to be looked at again between the two.
  b.obj->getComponent<Button>()->onRelease.add([root] { root->setActive(false); });
  f.ui->tapAt(f.centreOf(b.obj));
  EXPECT_EQ(b.release, 1);
  EXPECT_EQ(b.click, 0);  // the button went away before the click
  // A destroyed button's pending press ends quietly.
  root->setActive(true);
  f.ui->pressAt(f.centreOf(b.obj));
  b.obj->destroy();
  f.engine.runFrame();
  EXPECT_EQ(f.ui->releaseAt({640, 360}), nullptr);
  EXPECT_EQ(b.release, 1);
}

TEST(UiPointer, InteractablesListTopFirstWithRectsTextAndCover) {
  UiFixture f;
  SceneObject* hud = f.canvas("Hud", 0);
  UiFixture::Counted play, off, shop;
  f.button(hud, "Play", {200, 100}, {0, 0}, play);
  f.rect(play.obj, "Text", {200, 100})->addComponent<TextLabel>()->text = "PLAY";
  f.button(hud, "Shop", {200, 100}, {0, -200}, shop);
  f.button(hud, "Off", {200, 100}, {0, 200}, off);
  off.obj->getComponent<Button>()->interactable = false;
  // Reusing the counter makes off.obj point at this new button, so Off has to be switched off
  // before this line. The rect starts at x 640 + 2000 - 100 = 2540, beyond the 1280 wide screen.
  f.button(hud, "Gone", {200, 100}, {2000, 0}, off);  // off screen
  SceneObject* popup = f.canvas("Popup", 5);
  SceneObject* shield = f.rect(popup, "Shield", {300, 150}, {0, -200});
  shield->addComponent<Image>();
  auto* lever = f.rect(popup, "Lever", {40, 200}, {500, 0})->addComponent<Slider>();

  const auto items = f.ui->interactables();
  // Popup sorts above Hud, so the lever leads; within Hud the later sibling Shop precedes Play.
  // Shield has just an image, so it covers Shop without being an entry itself.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].object, &lever->object());
  EXPECT_EQ(items[1].object, shop.obj);
  EXPECT_EQ(items[2].object, play.obj);
  EXPECT_EQ(items[2].text, "PLAY");
  EXPECT_EQ(items[2].rect, (ScreenRect{540, 310, 200, 100}));
  EXPECT_TRUE(items[0].reachable);
  EXPECT_FALSE(items[1].reachable);  // under the shield
  EXPECT_TRUE(items[2].reachable);
}

TEST(UiPointer, InteractablesCarryBindingLabels) {
  UiFixture f;
  SceneObject* hud = f.canvas("Hud");
  SceneObject* b = f.rect(hud, "Pause", {100, 100});
  auto* button = b->addComponent<Button>();
  button->onClick.add([] {}, "GameControl.PauseButtonClicked()");
  const auto items = f.ui->interactables();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].bindings, std::vector<std::string>{"GameControl.PauseButtonClicked()"});
}

}  // namespace
}  // namespace sky::test
