// Rewarded videos: the check asks AppLovin, AdMob, Zelvo, FB; the show takes FB, AppLovin,
// AdMob, Zelvo; a check that finds nothing starts every loader.
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;
constexpr AdFormat kRew = AdFormat::Rewarded;

// Prepares rewarded tests, which need RewardedVideoActive switched on before start-up; otherwise
// no rewarded ad is requested there. Tests set tweak and leave configure to startWith.
class Rewarded : public AdsTest {
 protected:
  // Sets the rules, starts the manager, waits for the loads to answer and drops the recorded
  // calls, in that order. A test that uses it therefore sees only what happens after start-up.
  // Networks not named in states fill.
  AdsManager* startWith(std::vector<std::pair<const char*, AdOutcome>> states) {
    for (auto& [net, o] : states) rule(net, kRew, o);
    configure = [this](AdsManager& m) {
      m.RewardedVideoActive = true;
      // Runs after RewardedVideoActive is set, so a tweak has the last word. It is read when
      // configure is called, which means a test must assign it before calling startWith.
      if (tweak) tweak(m);
    };
    AdsManager* m = start();
    engine->runSeconds(1.5);
    calls();
    return m;
  }
  std::function<void(AdsManager&)> tweak;
};

const std::vector<std::pair<const char*, AdOutcome>> kNothing = {
    {adnet::kAppLovin, AdOutcome::Fail}, {adnet::kAdmob, AdOutcome::Fail},
    {adnet::kZelvo, AdOutcome::Fail}, {adnet::kFacebook, AdOutcome::Fail}};

// Walks through a full cycle: nothing ready, a check that starts the loaders, a later check that
// succeeds, and a show that again finds nothing.
TEST_F(Rewarded, NothingReadyStartsEveryLoaderInOrderAndALaterCheckFinds) {
  AdsManager* m = startWith(kNothing);
  EXPECT_FALSE(m->CheckRewardedVideoIsAvailable());
  // The first three calls are the questions and the rest are the loaders. Fb has no question in
  // the list because its readiness is a flag in the manager, isLoaded_RewardAd_FB, not a call to
  // the network.
  EXPECT_EQ(calls(), (Calls{"applovin isIncentInterstitialReady", "admob rewarded.isLoaded adm-rew",
                            "zelvo isReady rewardedVideo", "applovin initializeSdk",
                            "applovin setListener ApplovinCustomEvents",
                            "applovin loadRewardedInterstitial", "admob rewarded.create adm-rew",
                            "admob rewarded.load adm-rew npa=1",
                            "zelvo initialize zelvo-game test=false", "fb rewarded.create fb-rew",
                            "fb rewarded.load fb-rew"}));
  // Changes the answer for later loads. The check on the next line starts the load that fills, and
  // 1.1 s is enough for it to arrive.
  rule(adnet::kFacebook, kRew, AdOutcome::Fill);
  m->CheckRewardedVideoIsAvailable();
  engine->runSeconds(1.1);
  EXPECT_TRUE(m->CheckRewardedVideoIsAvailable());
  // Nothing shown and no load when the show finds nothing.
  rule(adnet::kFacebook, kRew, AdOutcome::Fail);
  m->ShowRewardedVideo();
  // Makes sure that fb counts as empty, so that the second show has to go through the other three
  // networks. The expected list ends with their questions: unlike the check, a show starts no
  // loader.
  m->isLoaded_RewardAd_FB = false;
  calls();
  m->ShowRewardedVideo();
  EXPECT_EQ(calls(), (Calls{"applovin isIncentInterstitialReady", "admob rewarded.isLoaded adm-rew",
                            "zelvo isReady rewardedVideo"}));
}

// Both AppLovin and fb are loaded. The check stops at AppLovin's yes, yet the show goes to fb, so
// a true check does not tell which network will play the video.
TEST_F(Rewarded, CheckAsksApplovinFirstButShowTakesFb) {
  AdsManager* m = startWith({{adnet::kAdmob, AdOutcome::Fail}, {adnet::kZelvo, AdOutcome::Fail}});
  EXPECT_TRUE(m->CheckRewardedVideoIsAvailable());
  EXPECT_EQ(calls(), (Calls{"applovin isIncentInterstitialReady"}));
  m->ShowRewardedVideo();
  EXPECT_EQ(calls(), (Calls{"fb rewarded.show fb-rew"}));
  // Showing uses up the ad, and the flag drops at once instead of when the video is closed.
  EXPECT_FALSE(m->isLoaded_RewardAd_FB);
}

TEST_F(Rewarded, EditorNeverAsksApplovin) {
  TearDown();
  config.platform = PlatformId::Editor;
  SetUp();
  AdsManager* m = startWith(kNothing);
  EXPECT_FALSE(m->CheckRewardedVideoIsAvailable());
  // rfind with position 0 returns 0 exactly when the string starts with "applovin", so this tests
  // a prefix. The recorded calls are those of the check, since startWith has dropped the ones from
  // start-up.
  for (const auto& c : calls()) EXPECT_NE(c.rfind("applovin", 0), 0u) << c;
}

TEST_F(Rewarded, AdmobObjectMissingIsRequestedByItsShow) {
  configure = nullptr;
  AdsManager* m = start();  // RewardedVideoActive false: no AdMob rewarded object yet
  calls();
  // Without an object the check answers false by itself: the list below contains no isLoaded call.
  EXPECT_FALSE(m->Check_Admob_RewardAd());
  m->ShowAdmob_RewardAd();
  EXPECT_EQ(calls(), (Calls{"admob rewarded.create adm-rew", "admob rewarded.load adm-rew npa=1"}));
}

// Fb rewarded videos are not reloaded after a close, in contrast to fb interstitials. The static
// pointer becomes null, and later checks and shows find nothing until a loader runs.
TEST_F(Rewarded, FbCloseReleasesTheObjectAndLoadsNothing) {
  tweak = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = startWith({});
  EXPECT_TRUE(logged("Ad loaded and is valid. Click show to present!"));
  // A weak reference, so that the test does not prolong the life of the object whose release it
  // checks.
  std::weak_ptr<fban::RewardedVideoAd> shown = AdsManager::rewardedVideoAd_FB;
  m->Show_FB_RewardedVideo();
  engine->runSeconds(6.0);  // watched to the end
  ASSERT_TRUE(sandbox->overlays().closeTop());
  engine->runFrame();
  EXPECT_TRUE(logged("Rewarded video ad did close."));
  EXPECT_TRUE(m->didClose_Reward);
  EXPECT_EQ(AdsManager::rewardedVideoAd_FB, nullptr);
  engine->runFrame();
  EXPECT_TRUE(shown.expired());
  EXPECT_FALSE(m->Check_FB_RewardedVideo());
  m->Show_FB_RewardedVideo();
  EXPECT_TRUE(logged("Ad not loaded. Click load to request an ad."));
  // Kept in a variable because reading the calls empties the record and two counts are needed. It
  // covers everything since start-up: no new object, and exactly one dispose.
  const Calls c = calls();
  EXPECT_EQ(std::count(c.begin(), c.end(), "fb rewarded.create fb-rew"), 0);
  EXPECT_EQ(std::count(c.begin(), c.end(), "fb rewarded.dispose fb-rew"), 1);
}

TEST_F(Rewarded, AdmobRewardIsOnlyALogLine) {
  tweak = [](AdsManager& m) { m.debugLogEnable = true; };
  // With fb and AppLovin empty, the show order leads to AdMob, which comes before Zelvo.
  AdsManager* m = startWith({{adnet::kFacebook, AdOutcome::Fail}, {adnet::kAppLovin, AdOutcome::Fail}});
  m->ShowRewardedVideo();
  EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
  // The video plays for 5.5 s before it is closed, long enough to earn the reward reported below.
  engine->runSeconds(5.5);
  sandbox->overlays().closeTop();
  engine->runFrame();
  EXPECT_TRUE(logged("HandleRewardedAdRewarded event received for 10 coins"));
  EXPECT_TRUE(logged("HandleRewardedAdClosed event received"));
}

}  // namespace
}  // namespace sky::adstest
