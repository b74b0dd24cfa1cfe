// The ads manager under a misbehaving network: repeated and late FB closes, a long session of
// flaky fills with chaotic delivery (never two ads at once, never an ad nobody asked for, the
// manager still shows once the network behaves), and a full-screen ad whose network never
// reports its close still goes away on a tap of its close button.
#include <utility>

#include "platform/adnet/ui_overlay_host.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_rect.h"
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;

class AdsChaos : public AdsTest {
 protected:
  AdsManager* startFilled() {
    configure = [](AdsManager& m) { m.RewardedVideoActive = true; };
    AdsManager* m = start();
    engine->runSeconds(1.5);
    calls();
    return m;
  }
  size_t count(const Calls& c, const std::string& line) {
    return static_cast<size_t>(std::count(c.begin(), c.end(), line));
  }
};

TEST_F(AdsChaos, FbInterstitialCloseReportedTwiceLoadsOnce) {
  AdsManager* m = startFilled();
  const auto shown = AdsManager::interstitialAd_FB;
  ASSERT_TRUE(m->isLoaded_Interstitial_FB);
  m->ShowInterstitial_FB();
  ASSERT_TRUE(sandbox->overlays().closeTop());
  engine->runFrame();
  shown->InterstitialAdDidClose();  // the network says it again
  engine->runSeconds(0.5);
  const Calls c = calls();
  EXPECT_EQ(count(c, "fb interstitial.create fb-inter"), 1u);
  EXPECT_EQ(count(c, "fb interstitial.dispose fb-inter"), 1u);
  EXPECT_NE(AdsManager::interstitialAd_FB, shown);
}

TEST_F(AdsChaos, LateFbRewardedCloseKeepsTheNewerVideo) {
  AdsManager* m = startFilled();
  const auto shown = AdsManager::rewardedVideoAd_FB;
  m->Show_FB_RewardedVideo();
  ASSERT_TRUE(sandbox->overlays().closeTop());
  engine->runFrame();
  EXPECT_EQ(AdsManager::rewardedVideoAd_FB, nullptr);
  m->LoadRewardedVideo_FB();
  engine->runSeconds(1.5);
  const auto newer = AdsManager::rewardedVideoAd_FB;
  ASSERT_TRUE(newer && newer->isValid());
  ASSERT_TRUE(m->isLoaded_RewardAd_FB);
  shown->RewardedVideoAdDidClose();  // the first video's close, repeated late
  engine->runFrame();
  EXPECT_EQ(AdsManager::rewardedVideoAd_FB, newer);
  EXPECT_TRUE(newer->isValid());
  m->ShowRewardedVideo();
  EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
}

TEST_F(AdsChaos, ReplacedFbAdAnsweringLateDoesNotCountAsLoaded) {
  rule(adnet::kFacebook, AdFormat::Interstitial, AdOutcome::Silent);
  rule(adnet::kFacebook, AdFormat::Rewarded, AdOutcome::Silent);
  AdsManager* m = startFilled();
  const auto staleInter = AdsManager::interstitialAd_FB;
  const auto staleRew = AdsManager::rewardedVideoAd_FB;
  m->ShowInterstitial_FB();  // nothing loaded: a second object starts loading
  m->LoadRewardedVideo_FB();
  ASSERT_NE(AdsManager::interstitialAd_FB, staleInter);
  ASSERT_NE(AdsManager::rewardedVideoAd_FB, staleRew);
  staleInter->InterstitialAdDidLoad();  // the first one's answer, late
  staleRew->RewardedVideoAdDidLoad();
  EXPECT_FALSE(m->isLoaded_Interstitial_FB);
  EXPECT_FALSE(m->isLoaded_RewardAd_FB);
  AdsManager::interstitialAd_FB->InterstitialAdDidLoad();
  AdsManager::rewardedVideoAd_FB->RewardedVideoAdDidLoad();
  EXPECT_TRUE(m->isLoaded_Interstitial_FB);
  EXPECT_TRUE(m->isLoaded_RewardAd_FB);
}

// A player who meets every entry point at random while the networks fill at random and
// deliver in disorder, closing each ad as soon as it shows.
TEST_F(AdsChaos, FlakySessionNeverStacksAdsOrLeavesOneBehind) {
  for (uint64_t seed : {11u, 12u, 13u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TearDown();
    SetUp();
    sandbox->setFlaky(true, seed);
    sandbox->setChaos(true, seed);
    AdsManager* m = startFilled();
    ASSERT_NE(m, nullptr);
    Random pick(seed);
    const std::vector<std::function<void()>> entries = {
        [m] { m->ShowInterstitial_FB(); },   [m] { m->ShowAppLovin(); },
        [m] { m->ShowChartBoost(); },        [m] { m->ShowZelvoAd(); },
        [m] { m->ShowInterstitial_Admob(); },
        [m] {
          if (m->CheckRewardedVideoIsAvailable()) m->ShowRewardedVideo();
        },
        [m] { m->HideBanner(); },            [m] { m->ShowBanner(0.5f); },
        [this] { engine->requestLoad(engine->currentSceneIndex() == 0 ? 1 : 0); }};
    int shows = 0;
    for (int step = 0; step < 400; ++step) {
      engine->runSeconds(0.25);
      const size_t open = sandbox->overlays().overlays().size();
      ASSERT_LE(open, 1u) << "step " << step;
      if (open == 1) {
        ++shows;
        sandbox->overlays().closeTop();
        continue;
      }
      entries[static_cast<size_t>(pick.range(0, static_cast<int32_t>(entries.size())))]();
      ASSERT_LE(sandbox->overlays().overlays().size(), 1u) << "step " << step;
    }
    EXPECT_GT(shows, 10);
    while (sandbox->overlays().closeTop()) {}
    // Left alone, nothing pops up by itself.
    engine->loadNow(1);
    engine->runSeconds(30.0);
    EXPECT_TRUE(sandbox->overlays().overlays().empty());
    // Once the networks behave, the game's entry points show again.
    sandbox->setChaos(false, 0);
    sandbox->setAll(AdRule{});
    m->ShowInterstitial_FB();
    engine->runSeconds(1.5);
    m->ShowInterstitial_FB();
    EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
    while (sandbox->overlays().closeTop()) {}
    m->ShowZelvoAd();
    if (sandbox->overlays().overlays().empty()) {
      engine->runSeconds(1.5);
      m->ShowZelvoAd();
    }
    EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
    while (sandbox->overlays().closeTop()) {}
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
  }
}

// The close event of the shown ad is lost (held back for good) or repeated; a tap on the
// drawn close button still takes the ad away, the game's own button takes taps again and the
// entry point shows the next ad.
TEST_F(AdsChaos, CloseButtonAlwaysClosesTheAd) {
  struct Case {
    const char* name;
    AdChaos chaos;
    void (AdsManager::*entry)();
  };
  const AdChaos lost{0.0f, 0.0f, 0.0f, 1.0f};
  const AdChaos repeated{1.0f, 0.0f, 0.0f, 0.0f};
  const std::vector<Case> cases = {
      {"fb, close lost", lost, &AdsManager::ShowInterstitial_FB},
      {"fb, close repeated", repeated, &AdsManager::ShowInterstitial_FB},
      {"applovin, close lost", lost, &AdsManager::ShowAppLovin},
      {"applovin, close repeated", repeated, &AdsManager::ShowAppLovin},
      {"chartboost, close lost", lost, &AdsManager::ShowChartBoost},
      {"zelvo, close lost", lost, &AdsManager::ShowZelvoAd},
      {"zelvo, close repeated", repeated, &AdsManager::ShowZelvoAd},
      {"admob, close lost", lost, &AdsManager::ShowInterstitial_Admob},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    playerInput = true;
    SetUp();
    AdsManager* m = startFilled();
    ASSERT_NE(m, nullptr);
    engine->runSeconds(2.0);  // every network has filled; the menu is up

    SceneObject* hud = engine->scene().create("Hud");
    hud->addComponent<Canvas>();
    SceneObject* play = engine->scene().create("Play", hud);
    play->addComponent<UiRect>()->sizeDelta = {1280, 720};
    play->addComponent<Image>();
    int playTaps = 0;
    play->addComponent<Button>()->onClick.add([&playTaps] { ++playTaps; });

    sandbox->setChaos(true, 5, c.chaos);
    (m->*c.entry)();
    engine->runFrame();
    ASSERT_EQ(sandbox->overlays().overlays().size(), 1u);
    auto* host = dynamic_cast<UiOverlayHost*>(&sandbox->overlays());
    ASSERT_NE(host, nullptr);
    SceneObject* ad = nullptr;
    for (const auto& child : host->canvas()->children()) {
      if (child->name().rfind("Ad_", 0) == 0) ad = child.get();
    }
    ASSERT_NE(ad, nullptr);
    SceneObject* close = ad->findChild("AdClose");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(ui->tapAt({640, 360}), ad);  // the ad covers the game
    EXPECT_EQ(playTaps, 0);
    const auto r = ui->screenRect(*close);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(ui->tapAt(r->center()), close);
    EXPECT_TRUE(sandbox->overlays().overlays().empty());
    engine->runSeconds(3.0);
    EXPECT_TRUE(sandbox->overlays().overlays().empty());
    EXPECT_EQ(ui->tapAt({640, 360}), play);
    EXPECT_EQ(playTaps, 1);

    // The held events arrive with the next scene; the game goes on and shows again.
    sandbox->setChaos(false, 0);
    engine->loadNow(1);
    engine->runSeconds(3.0);
    EXPECT_TRUE(sandbox->overlays().overlays().empty());
    (m->*c.entry)();
    if (sandbox->overlays().overlays().empty()) {
      engine->runSeconds(1.5);
      (m->*c.entry)();
    }
    EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
  }
}

}  // namespace
}  // namespace sky::adstest
