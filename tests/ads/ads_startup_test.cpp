// Start-up, consent and the "npa" extra: first run, agree, decline, later runs, a damaged
// consent value, disabled networks, the diagnostic switch, the links.
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;

// With no stored answer the networks start at once, but the banner and the menu wait for the
// player.
TEST_F(AdsTest, FirstRunShowsDialogStartsNetworksAndWaitsForAnswer) {
  AdsManager* m = start();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(store->getInt("GDPRPolicy"), -1);
  EXPECT_TRUE(find("GDPRDialog")->active());
  // The whole list is compared, so order and absence count too: a new, missing or moved start-up
  // call fails here. The AdMob request carries npa=1 because no consent has been given yet.
  EXPECT_EQ(calls(), (Calls{
      "admob initialize adm-app",
      "fb initialize",
      "chartboost create cb-app signature=set",
      "chartboost cacheInterstitial Default",
      "chartboost setAutoCacheAds true",
      "admob interstitial.create adm-inter",
      "admob interstitial.load adm-inter npa=1",
      "applovin initializeSdk",
      "applovin setListener ApplovinCustomEvents",
      "applovin preloadInterstitial",
      "fb interstitial.create fb-inter",
      "fb interstitial.load fb-inter",
      "zelvo addListener",
      "zelvo initialize zelvo-game test=false",
  }));
  // Well past the 3 s after which an answered start loads the menu, so a timer that ran without an
  // answer would show.
  engine->runSeconds(10.0);
  EXPECT_EQ(engine->currentSceneIndex(), 0);  // still waiting for the answer
  for (const auto& c : calls()) EXPECT_EQ(c.find("banner"), std::string::npos) << c;
}

TEST_F(AdsTest, AgreeStoresConsentTellsNetworksThenBannerAndMenuFollow) {
  AdsManager* m = start();
  // Lets start-up traffic pass; the calls() after it drops that traffic, so the next list holds
  // only what the answer causes.
  engine->runSeconds(0.5);
  calls();
  m->SetGDPRActivation(true);
  EXPECT_EQ(store->getInt("GDPRPolicy"), 1);
  EXPECT_FALSE(find("GDPRDialog")->active());
  // No frame runs between the answer and this check, so the consent calls must be made inside
  // SetGDPRActivation itself.
  EXPECT_EQ(calls(), (Calls{"chartboost addDataUseConsent GDPR Behavioral",
                            "chartboost addDataUseConsent CCPA OptInSale",
                            "applovin setHasUserConsent true",
                            "zelvo setMetaData gdpr consent=true"}));
  // 0.25 s is still short of the banner's 0.3 s delay; the next step brings the total to 0.35 s.
  engine->runSeconds(0.25);
  EXPECT_TRUE(calls().empty());
  engine->runSeconds(0.1);  // 0.3 s after the answer the first banner is asked for
  EXPECT_EQ(calls(), (Calls{"fb banner.create fb-banner 50", "fb banner.load fb-banner"}));
  // Now 0.35 + 2.5 = 2.85 s after the answer, just before the menu is due; the 0.2 s below makes
  // it 3.05 s.
  engine->runSeconds(2.5);
  EXPECT_EQ(engine->currentSceneIndex(), 0);
  engine->runSeconds(0.2);  // 3 s after the answer
  EXPECT_EQ(engine->currentSceneIndex(), 1);
  // The manager and its handlers came along; the first scene's other objects did not.
  EXPECT_NE(find("Adsmanager/AdmobEvent"), nullptr);
  EXPECT_EQ(find("Splash"), nullptr);
}

// Declining and not answering both give npa=1, but they differ in the store (0 and -1) and in the
// consent calls: a decline is told to the networks, silence is not.
TEST_F(AdsTest, ConsentDecidesNpaOfEveryAdmobRequest) {
  struct Case {
    const char* name;
    int answer;  // -1 no answer
    const char* npa;
    Calls consentCalls;
  };
  const std::vector<Case> cases = {
      {"not asked", -1, "npa=1", {}},
      {"agree", 1, "npa=0",
       {"chartboost addDataUseConsent GDPR Behavioral", "chartboost addDataUseConsent CCPA OptInSale",
        "applovin setHasUserConsent true", "zelvo setMetaData gdpr consent=true"}},
      {"decline", 0, "npa=1",
       {"chartboost addDataUseConsent GDPR NonBehavioral",
        "chartboost addDataUseConsent CCPA OptOutSale", "applovin setHasUserConsent false",
        "zelvo setMetaData gdpr consent=false"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new engine for every case, so one case's stored answer cannot decide the next.
    TearDown();
    SetUp();
    configure = [](AdsManager& m) { m.Enable_ApplovinAdNetwork = false; };
    AdsManager* m = start();
    m->Enable_ApplovinAdNetwork = true;  // consent still reaches a network switched on later
    calls();
    // For -1 the call is skipped, which leaves the state of a player who has not answered.
    if (c.answer >= 0) m->SetGDPRActivation(c.answer == 1);
    EXPECT_EQ(calls(), c.consentCalls);
    // No time has run since start(), so the show ends in a new load request. That request is the
    // last call and must carry the npa value of the answer just given.
    m->ShowInterstitial_Admob();
    const Calls after = calls();
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.back(), std::string("admob interstitial.load adm-inter ") + c.npa);
    EXPECT_EQ(store->getInt("GDPRPolicy"), c.answer);
  }
}

// A stored decline is an answer as well: 0 keeps the dialog closed and starts the 3 s wait,
// checked at 2.9 s and 3.1 s.
TEST_F(AdsTest, LaterRunSkipsDialogAndLoadsMenuAfterSplashTime) {
  // Written after SetUp has made the store and before start(), where the manager reads it.
  store->setInt("GDPRPolicy", 0);
  start();
  EXPECT_FALSE(find("GDPRDialog")->active());
  engine->runSeconds(2.9);
  EXPECT_EQ(engine->currentSceneIndex(), 0);
  engine->runSeconds(0.2);
  EXPECT_EQ(engine->currentSceneIndex(), 1);
  EXPECT_EQ(store->getInt("GDPRPolicy"), 0);
}

// The networks keep no answer between runs: a later start gives the stored one again, before
// any network starts, and asks nothing.
TEST_F(AdsTest, LaterRunGivesTheStoredAnswerBeforeTheNetworksStart) {
  struct Case {
    const char* name;
    int stored;
    // One flag drives both networks' switches, so the last case shows that a disabled network is
    // not given the stored answer.
    bool chartboostAndZelvoOn;
    Calls consent;
    const char* npa;
  };
  const std::vector<Case> cases = {
      {"agreed", 1, true,
       {"chartboost addDataUseConsent GDPR Behavioral", "chartboost addDataUseConsent CCPA OptInSale",
        "applovin setHasUserConsent true", "zelvo setMetaData gdpr consent=true"},
       "npa=0"},
      {"declined", 0, true,
       {"chartboost addDataUseConsent GDPR NonBehavioral",
        "chartboost addDataUseConsent CCPA OptOutSale", "applovin setHasUserConsent false",
        "zelvo setMetaData gdpr consent=false"},
       "npa=1"},
      {"agreed, two networks off", 1, false, {"applovin setHasUserConsent true"}, "npa=0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const bool on = c.chartboostAndZelvoOn;
    configure = [on](AdsManager& m) { m.Enable_ChartboostAdNetwork = m.Enable_ZelvoAdNetwork = on; };
    store->setInt("GDPRPolicy", c.stored);
    start();
    const Calls all = calls();
    // One more than the consent calls, because the element right after them is read below.
    ASSERT_GE(all.size(), c.consent.size() + 1);
    // The consent calls must be the very first ones. With four of them, entries 0 to 3 are consent
    // and entry 4 is the AdMob start; with two networks off, entry 0 is consent and entry 1 the
    // AdMob start.
    EXPECT_EQ(Calls(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(c.consent.size())),
              c.consent);
    EXPECT_EQ(all[c.consent.size()], "admob initialize adm-app");
    // Given once; FB has no consent call and AdMob reads the stored answer from each request.
    for (size_t i = c.consent.size(); i < all.size(); ++i) {
      // The search is case-sensitive: "Consent" finds the Chartboost and AppLovin calls but not
      // Zelvo's "consent=true", which is why setMetaData is looked for separately.
      EXPECT_EQ(all[i].find("Consent"), std::string::npos) << all[i];
      EXPECT_EQ(all[i].find("setMetaData"), std::string::npos) << all[i];
    }
    EXPECT_NE(std::find(all.begin(), all.end(), std::string("admob interstitial.load adm-inter ") + c.npa),
              all.end());
    EXPECT_FALSE(find("GDPRDialog")->active());
    EXPECT_EQ(store->getInt("GDPRPolicy"), c.stored);
    // Nothing more is scheduled: the banner at 0.3 s and the menu at 3 s, as before.
    engine->runSeconds(0.35);
    const Calls banner = calls();
    EXPECT_EQ(banner, (Calls{"fb banner.create fb-banner 50", "fb banner.load fb-banner"}));
    // 0.35 + 2.75 = 3.1 s, just past the menu delay.
    engine->runSeconds(2.75);
    EXPECT_EQ(engine->currentSceneIndex(), 1);
    for (const auto& call : calls()) EXPECT_EQ(call.find("Consent"), std::string::npos) << call;
  }
}

// 7 is none of the values the manager stores (-1, 0, 1), so the dialog opens and requests stay at
// npa=1 until a real answer overwrites it.
TEST_F(AdsTest, DamagedConsentValueCountsAsNotAsked) {
  store->setInt("GDPRPolicy", 7);
  AdsManager* m = start();
  EXPECT_TRUE(find("GDPRDialog")->active());
  EXPECT_EQ(m->npaValue(), "1");
  m->SetGDPRActivation(true);
  EXPECT_EQ(store->getInt("GDPRPolicy"), 1);
  engine->runSeconds(3.1);
  EXPECT_EQ(engine->currentSceneIndex(), 1);
}

// Facebook's initialize ignores its switch, while its interstitial and rewarded loads obey it.
// RewardedVideoActive is on to show that the rewarded loaders also respect the switches. No time
// runs here, so the delayed banner is not covered.
TEST_F(AdsTest, DisabledNetworksGetNoStartAndNoConsentButFbStarts) {
  configure = [](AdsManager& m) {
    m.Enable_AdmobAdNetwork = m.Enable_FaceBookAdNetwork = m.Enable_ZelvoAdNetwork = false;
    m.Enable_ApplovinAdNetwork = m.Enable_ChartboostAdNetwork = false;
    m.RewardedVideoActive = true;
  };
  AdsManager* m = start();
  m->SetGDPRActivation(true);
  EXPECT_EQ(calls(), (Calls{"fb initialize"}));
}

TEST_F(AdsTest, TestModeUsesPublishedTestUnitsAndZelvoTestMode) {
  configure = [](AdsManager& m) {
    m.TestAdsEnable = true;
    m.RewardedVideoActive = true;
  };
  start();
  const Calls c = calls();
  // Matches a whole call line, not a part of it.
  auto has = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) != c.end(); };
  EXPECT_TRUE(has("admob interstitial.create ca-app-pub-3940256099942544/1033173712"));
  EXPECT_TRUE(has("admob rewarded.create ca-app-pub-3940256099942544/5224354917"));
  EXPECT_TRUE(has("zelvo initialize zelvo-game test=true"));
  // Rewarded loaders at start-up run FB, AppLovin, AdMob in this order, after Zelvo.
  const auto pos = [&](const std::string& s) { return std::find(c.begin(), c.end(), s) - c.begin(); };
  // A line that is absent gets the position c.size(), so a missing left-hand call fails the
  // comparison.
  EXPECT_LT(pos("zelvo initialize zelvo-game test=true"), pos("fb rewarded.create fb-rew"));
  EXPECT_LT(pos("fb rewarded.load fb-rew"), pos("applovin loadRewardedInterstitial"));
  EXPECT_LT(pos("applovin loadRewardedInterstitial"),
            pos("admob rewarded.create ca-app-pub-3940256099942544/5224354917"));
}

TEST_F(AdsTest, DiagnosticsOnlyWhileSwitchedOn) {
  AdsManager* m = start();
  m->SetGDPRActivation(true);
  engine->runSeconds(2.0);  // loads answer, handlers run, the banner loads
  m->ShowInterstitial_Admob();
  m->CheckRewardedVideoIsAvailable();
  engine->runSeconds(2.0);
  // Switched off, the log holds only the accessor's lines (written by the handlers).
  ASSERT_FALSE(engine->log().recent().empty());
  // The check before this loop matters: with an empty log the loop would pass without testing
  // anything.
  for (const auto& line : engine->log().recent()) EXPECT_EQ(line, "instance not created********");
  // The switch is read at each message, so turning it on in mid-run takes effect with the next
  // call.
  m->debugLogEnable = true;
  m->ShowInterstitial_Admob();
  EXPECT_TRUE(logged("ShowInterstitial_Admob At Adsmanager"));

  // Start-up messages are written during loading and the first frame, so they need a new engine
  // with the switch set through configure before start().
  TearDown();
  SetUp();
  configure = [](AdsManager& x) { x.debugLogEnable = true; };
  start();
  for (const char* line : {"Adsmanager Awaked", "Adsmanager Enabled", "Adsmanager Started",
                           "Initialization of All ads", "InitializeGoogleMobileAds At Adsmanager",
                           "Create Chartboost At Adsmanager", "Cache_ChartBoostAds At Adsmanager",
                           "InitZelvoAd At AdsManager"}) {
    EXPECT_TRUE(logged(line)) << line;
  }
}

// A market: link and an itms-apps: link open; a file: link and an empty one are ignored.
TEST_F(AdsTest, LinksOpenOnlyForAllowedSchemes) {
  configure = [](AdsManager& m) {
    m.rateUsLink_Android = "market://details?id=com.skybus";
    m.moreAppsLink_Android = "";
    m.PrivacyPloicyURL_Android = "file:///etc/passwd";
  };
  AdsManager* m = start();
  m->RateUs();
  m->MoreApps();
  m->PrivacyPolicy();
  // Three calls, one opened address: comparing the full list proves that the other two left
  // nothing behind.
  EXPECT_EQ(engine->openedUrls(), (std::vector<std::string>{"market://details?id=com.skybus"}));
  // The link is read when the method is called, so a change after start-up is honoured.
  m->PrivacyPloicyURL_Android = "itms-apps://apps.apple.com/app/id1";
  m->PrivacyPolicy();
  EXPECT_EQ(engine->openedUrls().back(), "itms-apps://apps.apple.com/app/id1");
}

}  // namespace
}  // namespace sky::adstest
