// The drawn overlay: a full-screen ad above the game's UI that takes its taps, closed by a tap
// on its close button; banner strips at their positions.
#include <gtest/gtest.h>

#include <set>

#include "platform/adnet/ad_artwork.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/adnet/audience_network.h"
#include "platform/adnet/ui_overlay_host.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/ui/ui_rect.h"

namespace sky {
namespace {

// The UI layer and the ad sandbox that draws on it, with the Input in front when taps are made.
AssemblyConfig overlayConfig(bool input) {
  // bare() assembles no services at all, so the tests get just the ones switched on here.
  AssemblyConfig c = AssemblyConfig::bare();
  c.input = input;
  c.ui = c.ads = true;
  return c;
}

// Three taps tell the story: one on the ad, one on its close button, one on the same spot as the
// first once the ad is gone. Only the last may reach the game's button.
TEST(UiOverlayHost, CloseButtonTapClosesTheAdAndTheGameBelowGetsNoPress) {
  AssembledEngine built = assembleEngine(overlayConfig(true));
  Engine& engine = *built;
  UiLayer* ui = built.ui;
  AdSandbox* sandbox = built.sandbox;

  SceneObject* hud = engine.scene().create("Hud");
  hud->addComponent<Canvas>();
  SceneObject* play = engine.scene().create("Play", hud);
  // As large as the 1280x720 screen, so the point (640, 360) lies on the button as well as on the
  // ad above it.
  play->addComponent<UiRect>()->sizeDelta = {1280, 720};
  play->addComponent<Image>();
  int playClicks = 0;
  play->addComponent<Button>()->onClick.add([&] { ++playClicks; });

  SceneObject* host = engine.scene().create("Host");
  auto ad = fban::InterstitialAd::create("p");
  ad->registerAdForCallbacks(*host);
  std::vector<std::string> events;
  ad->InterstitialAdDidClick = [&] { events.push_back("click"); };
  ad->InterstitialAdDidClose = [&] { events.push_back("close"); };
  ad->interstitialAdActivityDestroyed = [&] { events.push_back("destroyed"); };
  ad->loadAd();
  // Loading takes engine time, so the clock has to run before show() can succeed.
  engine.runSeconds(1.1);
  ASSERT_TRUE(ad->show());
  engine.runFrame();

  // The sandbox hands out its overlays through a base type; the cast proves that with a UI layer
  // present they are the drawn kind.
  auto* overlay = dynamic_cast<UiOverlayHost*>(&sandbox->overlays());
  ASSERT_NE(overlay, nullptr);
  ASSERT_NE(overlay->canvas(), nullptr);
  // The canvas outlives a scene load, so an open ad is not torn down with the scene below it.
  EXPECT_TRUE(overlay->canvas()->survivesLoad());
  SceneObject* adObj = overlay->canvas()->findChild("Ad_fb");
  ASSERT_NE(adObj, nullptr);
  SceneObject* close = adObj->findChild("AdClose");
  ASSERT_NE(close, nullptr);

  EXPECT_EQ(ui->tapAt({640, 360}), adObj);  // the ad, not the game's button
  const auto r = ui->screenRect(*close);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(ui->tapAt(r->center()), close);
  // The overlay leaves the list during the tap itself, before another frame runs.
  EXPECT_TRUE(sandbox->overlays().overlays().empty());
  engine.runFrame();
  // The first tap gave the click. The tap on the close button adds no second click, only the close
  // and then the destroyed callback.
  EXPECT_EQ(events, (std::vector<std::string>{"click", "close", "destroyed"}));
  EXPECT_EQ(ui->tapAt({640, 360}), play);
  // Exactly one: the two taps made while the ad was up never got through to the button.
  EXPECT_EQ(playClicks, 1);
}

TEST(UiOverlayHost, BannerStripSitsAtItsPosition) {
  AssembledEngine built = assembleEngine(overlayConfig(false));
  Engine& engine = *built;
  UiLayer* ui = built.ui;
  AdSandbox* sandbox = built.sandbox;
  // addBanner returns an id, and showing or removing the strip goes through that id. The last
  // argument is the strip's height, which the centres checked below depend on.
  const int top = sandbox->overlays().addBanner("fb", "top", 50);
  const int corner = sandbox->overlays().addBanner("admob", "bottom-right", 50);
  sandbox->overlays().setBannerVisible(top, true);
  sandbox->overlays().setBannerVisible(corner, true);
  engine.runFrame();
  auto* overlay = dynamic_cast<UiOverlayHost*>(&sandbox->overlays());
  ASSERT_NE(overlay, nullptr);
  auto rTop = ui->screenRect(*overlay->canvas()->findChild("Banner_fb"));
  auto rCorner = ui->screenRect(*overlay->canvas()->findChild("Banner_admob"));
  ASSERT_TRUE(rTop && rCorner);
  EXPECT_NEAR(rTop->center().y, 25.0f, 0.5f);  // screen origin top-left
  // The strip is 320 wide and 50 high, flush with the corner: its centre is 160 left of the right
  // edge (x = 1120) and 25 above the bottom (y = 695).
  EXPECT_NEAR(rCorner->center().x, 1280.0f - 160.0f, 0.5f);
  EXPECT_NEAR(rCorner->center().y, 720.0f - 25.0f, 0.5f);
  sandbox->overlays().removeBanner(top);
  // The drawn strip is looked for after a frame has followed the removal.
  engine.runFrame();
  EXPECT_EQ(overlay->canvas()->findChild("Banner_fb"), nullptr);
}

// A missing object or one without a label reads as an empty string, so a failed findChild shows up
// as a text mismatch instead of a crash.
std::string textOf(const SceneObject* o) {
  const auto* t = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
  return t != nullptr ? t->text : std::string();
}

// Each network's ad is drawn as an ad of its own made-up advertiser, labelled as a test ad
// with the network's name; the drawing takes no taps, so a tap on the picture is the ad's
// click and the close button still closes it.
TEST(UiOverlayHost, EachNetworkDrawsItsOwnLabelledTestAd) {
  // Collects one name per network; a set drops duplicates, so its final size shows whether two
  // networks share an advertiser.
  std::set<std::string> advertisers;
  for (const char* net : {"admob", "fb", "applovin", "chartboost", "zelvo"}) {
    // A fresh engine for each network keeps the previous one's banner and ad out of the way of the
    // taps.
    AssembledEngine built = assembleEngine(overlayConfig(false));
    Engine& engine = *built;
    UiLayer* ui = built.ui;
    AdSandbox* sandbox = built.sandbox;
    std::vector<AdAction> actions;
    // Opened straight on the overlay host, without a network's ad object, so the callback sees the
    // raw actions in order.
    const int id = sandbox->overlays().open(net, "rewarded", [&](AdAction a) { actions.push_back(a); });
    const int strip = sandbox->overlays().addBanner(net, "bottom", 50);
    sandbox->overlays().setBannerVisible(strip, true);
    engine.runFrame();
    auto* overlay = dynamic_cast<UiOverlayHost*>(&sandbox->overlays());
    ASSERT_NE(overlay, nullptr);
    SceneObject* ad = overlay->canvas()->findChild(std::string("Ad_") + net);
    ASSERT_NE(ad, nullptr) << net;
    SceneObject* card = ad->findChild("AdCard");
    ASSERT_NE(card, nullptr) << net;
    const std::string advertiser = textOf(card->findChild("AdAdvertiser"));
    EXPECT_EQ(advertiser, adCreativeFor(net).advertiser);
    advertisers.insert(advertiser);
    EXPECT_FALSE(textOf(card->findChild("AdHeadline")).empty()) << net;
    SceneObject* picture = card->findChild("AdPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_GE(picture->children().size(), 5u) << net;
    const std::string tag = textOf(ad->findChild("AdTestLabel")->findChild("AdTestLabelText"));
    EXPECT_EQ(tag, std::string("Test ad - ") + net + " - rewarded");

    SceneObject* banner = overlay->canvas()->findChild(std::string("Banner_") + net);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(textOf(banner->findChild("AdTestLabel")), std::string("Test ad - ") + net);
    EXPECT_EQ(textOf(banner->findChild("AdAdvertiser")), advertiser);

    const auto pictureRect = ui->screenRect(*picture);
    ASSERT_TRUE(pictureRect.has_value());
    // The picture lies inside the ad, yet the tap is answered by the ad object itself.
    EXPECT_EQ(ui->tapAt(pictureRect->center()), ad) << net;
    SceneObject* close = ad->findChild("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(ad->children().back().get(), close);  // drawn over the ad's face
    const auto closeRect = ui->screenRect(*close);
    ASSERT_TRUE(closeRect.has_value());
    EXPECT_EQ(ui->tapAt(closeRect->center()), close) << net;
    // One action per tap: pressing the close button does not also count as a click on the ad.
    EXPECT_EQ(actions, (std::vector<AdAction>{AdAction::Click, AdAction::CloseButton})) << net;
    // Once closed, the id is dead and an action sent to it is refused.
    EXPECT_FALSE(sandbox->overlays().act(id, AdAction::Click));
  }
  EXPECT_EQ(advertisers.size(), 5u);
}

}  // namespace
}  // namespace sky
