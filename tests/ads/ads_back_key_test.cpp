// The back key while a full-screen ad is up: it ends the top ad as a back press, each network
// reports that its own way, and the game's scripts do not see the press.
#include "platform/input/input.h"
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

// Reads the back key the way the game's screens do, every frame.
class BackProbe : public Component {
 public:
  int presses = 0;
  void onFrame() override {
    if (const Input* in = engine().service<Input>(); in != nullptr && in->backDown()) ++presses;
  }
};

class BackKey : public AdsTest {
 protected:
  void SetUp() override {
    playerInput = true;
    AdsTest::SetUp();
    configure = [](AdsManager& m) {
      m.RewardedVideoActive = true;
      m.debugLogEnable = true;
    };
    store->setInt("GDPRPolicy", 1);
    manager = start();
    probe = engine->scene().create("Game")->addComponent<BackProbe>();
    engine->runSeconds(1.5);  // every start-up load has filled
  }
  void back() {
    input->tapKey(Key::Escape);
    engine->runFrame();
    engine->runFrames(2);  // the networks' events arrive
  }
  size_t open() const { return sandbox->overlays().overlays().size(); }

  AdsManager* manager = nullptr;
  BackProbe* probe = nullptr;
};

TEST_F(BackKey, EndsEachKindOfAdAndTheGameDoesNotSeeIt) {
  struct Case {
    const char* name;
    std::function<void(AdsManager&)> show;
    const char* network;
    const char* kind;
    const char* heard;  // what the kit logs when the network reports the end ("" nothing)
  };
  using M = AdsManager;
  const std::vector<Case> cases = {
      {"fb interstitial", [](M& m) { m.ShowInterstitial_FB(); }, "fb", "interstitial",
       "Interstitial activity destroyed without being closed first."},
      {"fb rewarded", [](M& m) { m.Show_FB_RewardedVideo(); }, "fb", "rewarded",
       "Rewarded video activity destroyed without being closed first."},
      {"admob interstitial", [](M& m) { m.ShowInterstitial_Admob(); }, "admob", "interstitial",
       "HandleAdClosed event received"},
      {"admob rewarded", [](M& m) { m.ShowAdmob_RewardAd(); }, "admob", "rewarded",
       "HandleRewardedAdClosed event received"},
      {"applovin interstitial", [](M& m) { m.ShowAppLovin(); }, "applovin", "interstitial",
       "Applovin interstitial was closed"},
      {"applovin rewarded", [](M& m) { m.ShowApplovinRewardedVideo(); }, "applovin", "rewarded",
       "Applovin rewarded video was closed"},
      {"chartboost", [](M& m) { m.ShowChartBoost(); }, "chartboost", "interstitial", ""},
      {"zelvo video", [](M& m) { m.ShowZelvoAd(); }, "zelvo", "interstitial",
       "Skipped zelvo ad : video with result : Skipped"},
      {"zelvo rewarded", [](M& m) { m.ShowZelvo_RewardAd(); }, "zelvo", "rewarded",
       "Skipped zelvo ad : rewardedVideo with result : Skipped"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    ASSERT_NE(manager, nullptr);
    c.show(*manager);
    const auto shown = sandbox->overlays().overlays();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].network, c.network);
    EXPECT_EQ(shown[0].kind, c.kind);
    back();
    EXPECT_EQ(open(), 0u);
    EXPECT_EQ(probe->presses, 0);
    if (*c.heard != '\0') {
      EXPECT_TRUE(logged(c.heard));
    }
    // With nothing on screen the key is the game's again.
    back();
    EXPECT_EQ(probe->presses, 1);
  }
}

TEST_F(BackKey, FbBackPressIsNotAClose) {
  manager->ShowInterstitial_FB();
  back();
  EXPECT_FALSE(logged("Interstitial ad did close."));
  EXPECT_TRUE(logged("Game should resume."));
  EXPECT_FALSE(manager->didClose);
}

TEST_F(BackKey, StackedAdsEndTopFirstOnePressEach) {
  manager->Show_FB_RewardedVideo();
  manager->ShowChartBoost();  // what a pause asks for, over the video
  ASSERT_EQ(open(), 2u);
  back();
  ASSERT_EQ(open(), 1u);
  EXPECT_EQ(sandbox->overlays().overlays()[0].network, "fb");
  back();
  EXPECT_EQ(open(), 0u);
  EXPECT_EQ(probe->presses, 0);
  back();
  EXPECT_EQ(probe->presses, 1);
}

}  // namespace
}  // namespace sky::adstest
