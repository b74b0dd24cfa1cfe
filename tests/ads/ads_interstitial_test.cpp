// Interstitial chains: network states against the calls the networks receive, in order.
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;

// One rule for the sandbox: the named network answers requests of this format with this outcome. A
// network without an entry keeps the default, which is to fill, so a case lists just the networks
// that must come up empty.
struct NetState {
  const char* network;
  AdFormat format;
  AdOutcome outcome;
};

// One row of the table. The states and tweak are in place before start-up, entry is the single
// call under test, and expected is the full list of network calls that entry may cause. An empty
// expected therefore means that no network is touched at all, not even asked whether it is ready.
struct ChainCase {
  const char* name;
  std::vector<NetState> states;  // what start-up loads do (everything else fills)
  // Becomes the fixture's configure hook, so it changes the manager before its start-up code runs;
  // nullptr leaves the manager's own settings.
  std::function<void(AdsManager&)> tweak;
  PlatformId platform;
  std::function<void(AdsManager&)> entry;
  Calls expected;
};

constexpr AdOutcome kFill = AdOutcome::Fill;
constexpr AdOutcome kFail = AdOutcome::Fail;
constexpr AdFormat kInter = AdFormat::Interstitial;

class InterstitialChain : public AdsTest {};

// A chain falls through to the next network first and refills the empty ones afterwards. In the
// second row AdMob and then AppLovin answer that they have nothing, fb shows, and after that come
// AppLovin's preload and AdMob's new request. The order of the strings is thus part of what is
// tested: refilling before the fallback would fail the row.
TEST_F(InterstitialChain, EachEntryPointTriesItsNetworksInOrder) {
  const std::vector<ChainCase> cases = {
      {"admob loaded: shows, then a fresh request", {}, nullptr, PlatformId::Android,
       [](AdsManager& m) { m.ShowInterstitial_Admob(); },
       {"admob interstitial.isLoaded adm-inter", "admob interstitial.show adm-inter",
        "admob interstitial.create adm-inter", "admob interstitial.load adm-inter npa=1"}},
      {"admob and applovin empty, fb loaded: fb, applovin preload, admob request",
       {{adnet::kAdmob, kInter, kFail}, {adnet::kAppLovin, kInter, kFail}}, nullptr,
       PlatformId::Android, [](AdsManager& m) { m.ShowInterstitial_Admob(); },
       {"admob interstitial.isLoaded adm-inter", "applovin hasPreloadedInterstitial",
        "fb interstitial.show fb-inter", "applovin preloadInterstitial",
        "admob interstitial.create adm-inter", "admob interstitial.load adm-inter npa=1"}},
      {"applovin disabled ends the chain", {{adnet::kAdmob, kInter, kFail}},
       [](AdsManager& m) { m.Enable_ApplovinAdNetwork = false; }, PlatformId::Android,
       [](AdsManager& m) { m.ShowInterstitial_Admob(); },
       {"admob interstitial.isLoaded adm-inter", "admob interstitial.create adm-inter",
        "admob interstitial.load adm-inter npa=1"}},
      {"in the editor applovin does nothing, fb included", {{adnet::kAppLovin, kInter, kFail}},
       nullptr, PlatformId::Editor, [](AdsManager& m) { m.ShowAppLovin(); }, {}},
      {"applovin ready", {}, nullptr, PlatformId::Android, [](AdsManager& m) { m.ShowAppLovin(); },
       {"applovin hasPreloadedInterstitial", "applovin showInterstitial"}},
      {"chartboost cached", {}, nullptr, PlatformId::Android,
       [](AdsManager& m) { m.ShowChartBoost(); },
       {"chartboost hasInterstitial Default", "chartboost showInterstitial Default"}},
      {"chartboost empty, zelvo not ready, fb not loaded: cache, zelvo, fb load",
       {{adnet::kChartboost, kInter, kFail}, {adnet::kZelvo, kInter, kFail},
        {adnet::kFacebook, kInter, kFail}},
       nullptr, PlatformId::Android, [](AdsManager& m) { m.ShowChartBoost(); },
       {"chartboost hasInterstitial Default", "chartboost cacheInterstitial Default",
        "zelvo isReady video", "fb interstitial.create fb-inter", "fb interstitial.load fb-inter"}},
      {"chartboost disabled", {}, [](AdsManager& m) { m.Enable_ChartboostAdNetwork = false; },
       PlatformId::Android, [](AdsManager& m) { m.ShowChartBoost(); }, {}},
      {"zelvo ready", {}, nullptr, PlatformId::Android, [](AdsManager& m) { m.ShowZelvoAd(); },
       {"zelvo isReady video", "zelvo show video"}},
      {"zelvo not ready, fb loaded", {{adnet::kZelvo, kInter, kFail}}, nullptr,
       PlatformId::Android, [](AdsManager& m) { m.ShowZelvoAd(); },
       {"zelvo isReady video", "fb interstitial.show fb-inter"}},
      {"priority applovin", {}, nullptr, PlatformId::Android,
       [](AdsManager& m) { m.Show_Priority_InterStitialAd(AdNetworkPriorities::applovin); },
       {"applovin hasPreloadedInterstitial", "applovin showInterstitial"}},
      {"priority chartboost does nothing", {}, nullptr, PlatformId::Android,
       [](AdsManager& m) { m.Show_Priority_InterStitialAd(AdNetworkPriorities::chartboost); }, {}},
      {"priority facebook", {}, nullptr, PlatformId::Android,
       [](AdsManager& m) { m.Show_Priority_InterStitialAd(AdNetworkPriorities::facebook); },
       {"fb interstitial.show fb-inter"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // GoogleTest has already run SetUp once for this test, so each row throws that fixture away
    // and builds another. The platform is written to config between the two calls so that the new
    // fixture is set up with it, and nothing that an earlier row loaded or showed carries over.
    TearDown();
    config.platform = c.platform;
    SetUp();
    // Rules must be in place before start(), because the loads that start-up issues are the ones
    // that have to fail.
    for (const auto& s : c.states) rule(s.network, s.format, s.outcome);
    configure = c.tweak;
    AdsManager* m = start();
    // A failed ASSERT leaves the whole test function, so the rows after this one are not run
    // either.
    ASSERT_NE(m, nullptr);
    engine->runSeconds(1.5);  // start-up loads have answered
    // calls() hands out the recorded calls and empties the record. Dropping the start-up calls
    // here leaves just those made by entry for the comparison.
    calls();
    c.entry(*m);
    EXPECT_EQ(calls(), c.expected);
  }
}

// An fb object can be shown once. The first call uses up the loaded ad, so the second finds
// nothing loaded and turns into a request for a new object instead of a second show.
TEST_F(InterstitialChain, FbShowTwiceShowsOnceThenLoads) {
  AdsManager* m = start();
  engine->runSeconds(1.5);
  EXPECT_TRUE(m->isLoaded_Interstitial_FB);
  calls();
  m->ShowInterstitial_FB();
  m->ShowInterstitial_FB();
  EXPECT_EQ(calls(), (Calls{"fb interstitial.show fb-inter", "fb interstitial.create fb-inter",
                            "fb interstitial.load fb-inter"}));
  // The call list shows one show request; this checks that the screen agrees and carries a single
  // overlay.
  EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
}

// Follows one fb object from show to destruction. The frame that delivers the closed event already
// creates and loads the successor, while the old object is disposed of one frame later, since
// freeing it inside its own callback would destroy the object whose code is still running.
TEST_F(InterstitialChain, FbCloseReleasesAfterItsCallbackAndLoadsAgain) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = start();
  engine->runSeconds(1.5);
  // Held weakly, because a shared_ptr in the test would itself keep the ad alive and the expired()
  // check below could not succeed.
  std::weak_ptr<fban::InterstitialAd> shown = AdsManager::interstitialAd_FB;
  m->ShowInterstitial_FB();
  engine->runFrame();
  EXPECT_TRUE(logged("Interstitial ad logged impression."));
  // Drops the start-up and show calls, so the next two comparisons see what closing the ad causes
  // and nothing else.
  calls();
  ASSERT_TRUE(sandbox->overlays().closeTop());
  engine->runFrame();  // closed event
  EXPECT_TRUE(m->didClose);
  EXPECT_TRUE(logged("Interstitial ad did close."));
  EXPECT_FALSE(logged("Interstitial activity destroyed without being closed first."));
  // No dispose in this list: at this point the old object must still exist.
  EXPECT_EQ(calls(), (Calls{"fb interstitial.create fb-inter", "fb interstitial.load fb-inter"}));
  engine->runFrame();  // the release, outside the callback
  EXPECT_EQ(calls(), (Calls{"fb interstitial.dispose fb-inter"}));
  // Once the old object is gone, lock() yields a null pointer, so this line then says that the
  // static pointer is not null, in other words that the successor is in place.
  EXPECT_NE(AdsManager::interstitialAd_FB, shown.lock());
  EXPECT_TRUE(shown.expired());  // nothing holds the closed object any more
  // Long enough for the successor's load to answer. By then the manager is back in its waiting
  // state: an ad is loaded and didClose has been cleared.
  engine->runSeconds(1.1);
  EXPECT_TRUE(m->isLoaded_Interstitial_FB);
  EXPECT_FALSE(m->didClose);
}

// Leaving through the back key ends the ad without a closed event. The manager has to notice this
// from the destroyed activity and didClose being false, and resume the game on that path too.
TEST_F(InterstitialChain, FbBackKeyEndsActivityWithoutClose) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = start();
  engine->runSeconds(1.5);
  m->ShowInterstitial_FB();
  ASSERT_TRUE(sandbox->overlays().closeTop(AdAction::Back));
  engine->runFrame();
  EXPECT_TRUE(logged("Interstitial activity destroyed without being closed first."));
  EXPECT_TRUE(logged("Game should resume."));
  EXPECT_FALSE(m->didClose);
}

// A failed load is not retried by itself. The loaded flag stays false, and the next show call
// finds nothing to present and issues a new create and load.
TEST_F(InterstitialChain, FbLoadFailureIsLoggedAndNextShowLoadsAgain) {
  // The rule stays in force for the whole test, but the last check looks at the requests alone and
  // so does not depend on how the second load ends.
  rule(adnet::kFacebook, kInter, kFail);
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = start();
  engine->runSeconds(1.5);
  EXPECT_TRUE(logged("Interstitial ad failed to load with error: No fill"));
  EXPECT_FALSE(m->isLoaded_Interstitial_FB);
  calls();
  m->ShowInterstitial_FB();
  EXPECT_EQ(calls(), (Calls{"fb interstitial.create fb-inter", "fb interstitial.load fb-inter"}));
}

// Unlike fb, AdMob gets its next object during the show call, not after the close. Two objects
// therefore exist for a while: the successor in the static pointer, and the shown one, which must
// outlive the manager's reference until its closed event has been handled.
TEST_F(InterstitialChain, AdmobOnScreenIsKeptUntilClosedThenFreed) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = start();
  engine->runSeconds(1.5);
  std::weak_ptr<admob::InterstitialAd> shown = AdsManager::admob_Interstitial;
  m->ShowInterstitial_Admob();
  EXPECT_NE(AdsManager::admob_Interstitial, shown.lock());  // replaced at once
  // Runs well past the time a load takes, so the successor's answer is also shown not to free the
  // ad on screen.
  engine->runSeconds(2.0);
  EXPECT_FALSE(shown.expired());  // the network still shows it
  ASSERT_TRUE(sandbox->overlays().closeTop());
  engine->runFrame();
  EXPECT_TRUE(logged("HandleAdClosed event received"));
  // Here the object is gone in the same frame as its closed event, where fb needs one frame more.
  EXPECT_TRUE(shown.expired());
}

}  // namespace
}  // namespace sky::adstest
