// Network event handlers, the single-instance rule and the accessor, the test panel, and
// events that arrive after their scene was unloaded.
#include "ads/ads_access.h"
#include "ads/ads_buttoncalling.h"
#include "platform/adnet/applovin.h"
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;

TEST_F(AdsTest, AppLovinTextsAreMatchedInTwoGroups) {
  struct Case {
    const char* text;
    std::vector<const char*> lines;
    Calls calls;
  };
  const std::vector<Case> cases = {
      {"DISPLAYEDINTER", {"Applovin interstitial is shown now"}, {}},
      {"HIDDENINTER", {"Applovin interstitial was closed"}, {"applovin preloadInterstitial"}},
      {"xxLOADEDINTERyy", {"Applovin interstitial ad was successfully loaded."}, {}},
      {"LOADINTERFAILED", {"Applovin interstitial ad failed to load."}, {}},
      {"LOADINTERFAILED ", {}, {}},  // compared whole: a longer text is ignored
      {"REWARDAPPROVEDINFO|10|coins", {"Applovin Rewarded ad display"}, {}},
      {"LOADEDREWARDED", {"Applovin rewarded video was successfully loaded."}, {}},
      {"LOADREWARDEDFAILED", {"Applovin rewarded video failed to load."}, {}},
      {"HIDDENREWARDED", {"Applovin rewarded video was closed"}, {"applovin loadRewardedInterstitial"}},
      // Both groups see the same text.
      {"DISPLAYEDINTER+HIDDENREWARDED",
       {"Applovin interstitial is shown now", "Applovin rewarded video was closed"},
       {"applovin loadRewardedInterstitial"}},
      // The first match of a group wins.
      {"HIDDENINTER LOADEDINTER", {"Applovin interstitial was closed"}, {"applovin preloadInterstitial"}},
      {"SOMETHINGELSE", {}, {}},
  };
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  start();
  auto* receiver = find("Adsmanager/ApplovinCustomEvents")->getComponent<ApplovinCustomEvents>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine->log().takeNew();
    calls();
    receiver->onAppLovinEventReceived(c.text);
    std::vector<std::string> lines;
    for (auto& l : engine->log().takeNew()) {
      if (l != "instance not created********") lines.push_back(l);
    }
    EXPECT_EQ(lines, std::vector<std::string>(c.lines.begin(), c.lines.end()));
    EXPECT_EQ(calls(), c.calls);
  }
}

TEST_F(AdsTest, HiddenInterPreloadsEvenWithDiagnosticsOffAndInEditor) {
  AdsManager* m = start();
  m->Enable_ApplovinAdNetwork = false;
  engine->setPlatform(PlatformId::Editor);
  calls();
  find("Adsmanager/ApplovinCustomEvents")->getComponent<ApplovinCustomEvents>()
      ->onAppLovinEventReceived("HIDDENINTER");
  EXPECT_EQ(calls(), (Calls{"applovin preloadInterstitial"}));
}

TEST_F(AdsTest, AppLovinMessagesReachTheNamedObject) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  start();
  engine->runSeconds(1.5);
  EXPECT_TRUE(logged("Applovin interstitial ad was successfully loaded."));
}

TEST_F(AdsTest, ZelvoListenerKeepsBannerFlagAndRestartsTheNetwork) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  AdsManager* m = start();
  engine->runSeconds(1.5);
  EXPECT_TRUE(logged("Zelvo Banner Ad is ready"));
  EXPECT_TRUE(logged("Zelvo video Ad is ready"));
  EXPECT_TRUE(logged("Zelvo rewarded video is ready"));
  EXPECT_TRUE(m->ZelvoBannerLoaded);
  auto* l = find("Adsmanager/ZelvoAdsEventListener")->getComponent<ZelvoAdsEventListener>();
  calls();
  l->OnZelvoAdsDidFinish("video", zelvo::ShowResult::Skipped);
  EXPECT_TRUE(logged("Skipped zelvo ad : video with result : Skipped"));
  EXPECT_TRUE(m->ZelvoBannerLoaded);
  l->OnZelvoAdsDidFinish("rewardedVideo", zelvo::ShowResult::Failed);
  EXPECT_TRUE(logged("The ad did not finish due to an error."));
  EXPECT_FALSE(m->ZelvoBannerLoaded);
  EXPECT_EQ(calls(), (Calls{"zelvo initialize zelvo-game test=false",
                            "zelvo initialize zelvo-game test=false"}));
  // A show of a placement that is not ready ends with a failure.
  m->ShowZelvo_RewardAd();
  m->ShowZelvo_RewardAd();  // the first one consumed it
  engine->runFrame();
  EXPECT_EQ(sandbox->overlays().overlays().size(), 1u);
  engine->runSeconds(5.1);
  sandbox->overlays().closeTop();
  engine->runFrame();
  EXPECT_TRUE(logged("Finished zelvo ad : rewardedVideo with result : Finished"));
  EXPECT_TRUE(logged("OnZelvoAdsDidStart : rewardedVideo"));
}

TEST_F(AdsTest, SecondManagerRemovesItselfAndInstanceStays) {
  AdsManager* first = start();
  engine->loadNow(0);  // the first scene again
  engine->runFrame();
  EXPECT_EQ(AdsManager::Instance.get(), first);
  int managers = 0;
  for (SceneObject* o : engine->scene().allObjects()) {
    if (o->getComponent<AdsManager>() != nullptr) ++managers;
  }
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(AdmobEvent::instance.get(),
            find("Adsmanager/AdmobEvent")->getComponent<AdmobEvent>());
  // The duplicate never ran its first-frame steps: start-up happened once.
  const Calls c = calls();
  EXPECT_EQ(std::count(c.begin(), c.end(), "fb initialize"), 1);
}

TEST_F(AdsTest, AccessorCreatesFromTemplateOnceThenReuses) {
  engine->runFrame();  // a scene without a manager
  ASSERT_FALSE(AdsManager::Instance);
  ads::ShowChartBoost();
  AdsManager* m = AdsManager::Instance.get();
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(m->object().survivesLoad());
  ads::ShowZelvoAd();
  ads::HideBanner();
  std::vector<std::string> lines;
  for (const auto& l : engine->log().recent()) {
    if (l.find("********") != std::string::npos) lines.push_back(l);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"instance created********",
                                             "instance not created********",
                                             "instance not created********"}));
  EXPECT_EQ(store->getInt("GDPRPolicy"), -1);
  engine->runFrame();  // its first frame: the networks start, without consent
  const Calls c = calls();
  EXPECT_NE(std::find(c.begin(), c.end(), "admob interstitial.load adm-inter npa=1"), c.end());
  // No splash and no dialog: the template's manager never loads a scene.
  engine->runSeconds(4.0);
  EXPECT_EQ(engine->currentSceneIndex(), -1);
  EXPECT_EQ(m->consentState(), -1);
}

TEST_F(AdsTest, EventsAfterTheirSceneWasUnloadedDoNoHarm) {
  // A manager that does not survive the load (as if its scene went away), its handlers too.
  AdsManager* m = start();
  m->object().setSurvivesLoad(false);
  m->SetGDPRActivation(true);
  engine->runSeconds(0.35);  // banner requested, FB answers pending, AppLovin/Zelvo pending too
  m->CheckRewardedVideoIsAvailable();
  engine->loadNow(1);
  ASSERT_EQ(find("Adsmanager"), nullptr);
  EXPECT_GT(sandbox->pendingCount(), 0u);
  engine->runSeconds(3.0);  // every pending answer arrives with nobody left to hear it
  applovin::AppLovin::preloadInterstitial();
  engine->runSeconds(1.5);
  EXPECT_EQ(engine->currentSceneIndex(), 1);
}

TEST_F(AdsTest, PanelButtonsCallTheManager) {
  AdsManager* m = start();
  engine->runSeconds(1.5);
  auto* panel = engine->scene().create("Panel")->addComponent<AdsButtoncalling>();
  panel->OnFacebookToggle();
  EXPECT_FALSE(m->Enable_FaceBookAdNetwork);
  panel->OnFacebookToggle();
  EXPECT_TRUE(m->Enable_FaceBookAdNetwork);
  calls();
  panel->ShowZelvoRewardeAd();
  EXPECT_EQ(calls(), (Calls{"zelvo show rewardedVideo"}));
  panel->ShowFBBanner();
  EXPECT_EQ(calls(), (Calls{"fb banner.create fb-banner 50", "fb banner.load fb-banner"}));
  panel->NextScene();
  engine->runFrame();
  EXPECT_EQ(engine->currentSceneIndex(), 1);
}

}  // namespace
}  // namespace sky::adstest
