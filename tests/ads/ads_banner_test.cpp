// Banners: FB first, the fall-backs on failure, the flags, hiding and showing again, the Zelvo
// routine and DestroyAllAds.
#include "tests/ads/ads_fixture.h"

namespace sky::adstest {
namespace {

using Calls = std::vector<std::string>;
constexpr AdFormat kBanner = AdFormat::Banner;

class Banner : public AdsTest {
 protected:
  // The consent value must be stored before start(), which already runs the manager's first frame.
  // With 1 stored, AdMob requests carry npa=0.
  AdsManager* startAgreed() {
    store->setInt("GDPRPolicy", 1);
    AdsManager* m = start();
    return m;
  }
  // Hidden banners are left out, so an empty result means nothing is on screen, not that no banner
  // object exists.
  std::vector<AdBannerInfo> visible() {
    std::vector<AdBannerInfo> out;
    for (const auto& b : sandbox->overlays().banners()) {
      if (b.visible) out.push_back(b);
    }
    return out;
  }
};

TEST_F(Banner, FbLoadsAndShowsAloneAdmobNeverAsked) {
  AdsManager* m = startAgreed();
  engine->runSeconds(1.5);
  EXPECT_TRUE(m->FaceBookBannerLoaded);
  ASSERT_EQ(visible().size(), 1u);
  EXPECT_EQ(visible()[0].network, "fb");
  EXPECT_EQ(visible()[0].position, "top");
  for (const auto& c : calls()) EXPECT_EQ(c.find("admob banner"), std::string::npos) << c;
}

TEST_F(Banner, FbFailureFallsBackToAdmobAndReleasesTheFailedView) {
  rule(adnet::kFacebook, kBanner, AdOutcome::Fail);
  AdsManager* m = startAgreed();
  // Long enough for the FB view to be requested, too short for its answer.
  engine->runSeconds(0.35);
  // Throws away the start-up calls, so the comparison below sees only the fall-back.
  calls();
  // A weak pointer watches the view without owning it. A shared copy would keep it alive and the
  // expired() check below could not pass.
  std::weak_ptr<fban::AdView> failed = AdsManager::adView_FBbanner;
  ASSERT_FALSE(failed.expired());
  engine->runSeconds(1.0);  // the FB answer
  EXPECT_FALSE(m->FaceBookBannerLoaded);
  EXPECT_EQ(AdsManager::adView_FBbanner, nullptr);
  // The order matters: the AdMob banner is created, loaded and shown before the failed FB view is
  // disposed.
  EXPECT_EQ(calls(), (Calls{"admob banner.create adm-banner smart top",
                            "admob banner.load adm-banner npa=0", "admob banner.show adm-banner",
                            "fb banner.dispose fb-banner"}));
  EXPECT_TRUE(failed.expired());
  engine->runSeconds(1.0);
  EXPECT_TRUE(m->AdmobBannerLoaded);
  ASSERT_EQ(visible().size(), 1u);
  EXPECT_EQ(visible()[0].network, "admob");
}

TEST_F(Banner, AdmobFailureStartsZelvoRoutineWhichShowsWhenNoOtherBanner) {
  rule(adnet::kFacebook, kBanner, AdOutcome::Fail);
  rule(adnet::kAdmob, kBanner, AdOutcome::Fail);
  configure = [](AdsManager& m) {
    m.EnableZelvo_Banner = false;  // the AdMob failure handler starts it anyway
    m.Zelvo_Android_Banner_PlacementId = "BannerTop";
  };
  // Renames the banner placement to match the id configured above. It has to be in place before
  // start().
  zelvo::ZelvoAds::setPlacements(*sandbox, {{"BannerTop", kBanner}, {"video", AdFormat::Interstitial}});
  AdsManager* m = startAgreed();
  // Covers a chain of waits: the FB failure, then the AdMob failure, then the routine finding its
  // placement ready.
  engine->runSeconds(3.0);
  EXPECT_FALSE(m->AdmobBannerLoaded);
  // A placement under another name never sets the flag, so the routine may show it.
  EXPECT_FALSE(m->ZelvoBannerLoaded);
  ASSERT_EQ(visible().size(), 1u);
  EXPECT_EQ(visible()[0].network, "zelvo");
  EXPECT_EQ(visible()[0].position, "top-center");
}

TEST_F(Banner, ZelvoRoutineShowsNothingWhileAnotherBannerIsLoaded) {
  AdsManager* m = startAgreed();
  engine->runSeconds(1.5);
  ASSERT_TRUE(m->FaceBookBannerLoaded);
  calls();
  m->startRoutine(m->Show_Zelvo_BannerWhenReady());
  engine->runFrame();
  // The routine gets as far as asking for readiness and setting the position, but makes no show
  // call because the FB banner is loaded.
  EXPECT_EQ(calls(), (Calls{"zelvo isReady Banner", "zelvo banner.setPosition top-center"}));
}

TEST_F(Banner, ZelvoRoutineWithNetworkDisabledEndsAfterOneFrame) {
  configure = [](AdsManager& m) { m.Enable_ZelvoAdNetwork = false; };
  AdsManager* m = startAgreed();
  calls();
  m->startRoutine(m->Show_Zelvo_BannerWhenReady());
  // Counted after the routine was started, so it is included, and its end lowers the count by
  // exactly one.
  const size_t live = engine->routines().liveCount();
  engine->runFrame();
  EXPECT_EQ(engine->routines().liveCount(), live - 1);
  EXPECT_TRUE(calls().empty());
}

TEST_F(Banner, ZelvoRoutineWaitsUntilReadyAndEndsWithItsHost) {
  // A silent network gives no answer, so the placement does not become ready and the routine keeps
  // polling.
  rule(adnet::kZelvo, kBanner, AdOutcome::Silent);
  AdsManager* m = startAgreed();
  SceneObject* host = engine->scene().create("PanelHost");
  // Any component would do here. It only ties the routine's life to the host object instead of the
  // manager.
  auto* hostComp = host->addComponent<AdmobEvent>();
  hostComp->startRoutine(m->Show_Zelvo_BannerWhenReady());
  engine->runSeconds(2.0);
  const Calls c = calls();
  // Four polls within 2.0 s means the routine asks about every half second or faster.
  EXPECT_GE(std::count(c.begin(), c.end(), "zelvo isReady Banner"), 4);
  host->destroy();
  engine->runFrame();
  engine->runSeconds(2.0);
  EXPECT_TRUE(calls().empty());  // the routine ended with its host
}

// Banners hidden by a level before the networks answer: until the next ShowBanner step no
// path puts one up (each path is one case), then that path shows again.
TEST_F(Banner, HiddenBannersStayHiddenUntilTheNextShowStep) {
  struct Case {
    const char* name;
    double hideAt;  // seconds after start-up; the first banner is asked for at 0.3 s
    bool fbFails;
    bool admobFails;
    const char* shows;
  };
  const std::vector<Case> cases = {
      // A level started straight away: the first banner is asked for after the level hid
      // them, and FB's answer or AdMob's fall-back comes later.
      {"fb loaded callback", 0.1, false, false, "fb"},
      {"admob load-then-show after an fb failure", 0.1, true, false, "admob"},
      // AdMob asked at 1.3 s (FB failed), its failure comes inside the level.
      {"zelvo poll after an admob failure", 1.5, true, true, "zelvo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.fbFails) rule(adnet::kFacebook, kBanner, AdOutcome::Fail);
    if (c.admobFails) rule(adnet::kAdmob, kBanner, AdOutcome::Fail);
    // Another placement name, so the network's ready report does not stop the routine's show.
    configure = [](AdsManager& m) { m.Zelvo_Android_Banner_PlacementId = "BannerTop"; };
    zelvo::ZelvoAds::setPlacements(*sandbox, {{"BannerTop", kBanner}});
    AdsManager* m = startAgreed();
    engine->runSeconds(c.hideAt);
    m->HideBanner();
    for (int i = 0; i < 5 * 60; ++i) {
      engine->runFrame();
      ASSERT_TRUE(visible().empty()) << "shown at " << engine->time().unscaledTime() << " s";
    }
    m->ShowBanner(0.5f);
    engine->runSeconds(0.4);
    EXPECT_TRUE(visible().empty());
    engine->runSeconds(3.0);
    ASSERT_EQ(visible().size(), 1u);
    EXPECT_EQ(visible()[0].network, c.shows);
  }
}

TEST_F(Banner, OneZelvoPollerHowEverOftenItIsStarted) {
  rule(adnet::kFacebook, kBanner, AdOutcome::Fail);
  rule(adnet::kAdmob, kBanner, AdOutcome::Fail);
  rule(adnet::kZelvo, kBanner, AdOutcome::Silent);
  AdsManager* m = startAgreed();
  // Six menu visits: each banner request fails on FB and AdMob, and AdMob's failure handler
  // starts the routine again.
  for (int visit = 0; visit < 6; ++visit) {
    m->ShowBanner(0.5f);
    engine->runSeconds(3.0);
    m->HideBanner();
    engine->runSeconds(1.0);
  }
  // Started from other hosts too.
  m->startRoutine(m->Show_Zelvo_BannerWhenReady());
  SceneObject* other = engine->scene().create("PanelHost");
  other->addComponent<AdmobEvent>()->startRoutine(m->Show_Zelvo_BannerWhenReady());
  calls();
  engine->runSeconds(2.0);
  Calls c = calls();
  const auto checks = std::count(c.begin(), c.end(), "zelvo isReady Banner");
  EXPECT_GE(checks, 3);
  EXPECT_LE(checks, 5);  // one poller asks twice a second
}

TEST_F(Banner, ZelvoPollerStoppedWithItsHostLetsTheNextStartPoll) {
  rule(adnet::kZelvo, kBanner, AdOutcome::Silent);
  AdsManager* m = startAgreed();
  SceneObject* host = engine->scene().create("PanelHost");
  host->addComponent<AdmobEvent>()->startRoutine(m->Show_Zelvo_BannerWhenReady());
  engine->runSeconds(1.0);
  host->destroy();
  engine->runFrame();
  // Stopped with its host, though not yet dropped by the scheduler: no longer a poller.
  m->startRoutine(m->Show_Zelvo_BannerWhenReady());
  calls();
  engine->runSeconds(2.0);
  Calls c = calls();
  const auto checks = std::count(c.begin(), c.end(), "zelvo isReady Banner");
  EXPECT_GE(checks, 3);
  EXPECT_LE(checks, 5);
}

TEST_F(Banner, FbNetworkOffShowsNothingAndTriesNoOther) {
  configure = [](AdsManager& m) { m.Enable_FaceBookAdNetwork = false; };
  AdsManager* m = startAgreed();
  engine->runSeconds(1.0);  // InitializeBanner ran
  // Tries the second way to a banner after the start-up one. Unlike a failed FB load, a disabled
  // FB network does not lead to AdMob.
  m->ShowBanner(0.5f);
  engine->runSeconds(1.0);
  // The search is case-sensitive: it catches lines such as "admob banner.load" but not "zelvo
  // isReady Banner".
  for (const auto& c : calls()) EXPECT_EQ(c.find("banner"), std::string::npos) << c;
  EXPECT_TRUE(visible().empty());
}

TEST_F(Banner, AdmobHiddenThenShownAgainWithoutNewRequest) {
  // Only the FB banner is off while its network stays on, and in this case AdMob does take over.
  configure = [](AdsManager& m) { m.EnableFaceBook_Banner = false; };
  AdsManager* m = startAgreed();
  engine->runSeconds(1.5);
  ASSERT_EQ(visible().size(), 1u);
  m->HideBanner();
  EXPECT_FALSE(m->AdmobBannerLoaded);
  EXPECT_TRUE(visible().empty());
  calls();
  m->ShowBanner(0.5f);
  engine->runSeconds(0.6);
  // Hiding cleared the loaded flag but kept the AdMob view, so showing again needs neither a
  // create nor a load.
  EXPECT_EQ(calls(), (Calls{"admob banner.show adm-banner"}));
  EXPECT_EQ(visible().size(), 1u);
}

TEST_F(Banner, ShowBannerLoadsAFreshFbViewAndHideReleasesIt) {
  AdsManager* m = startAgreed();
  engine->runSeconds(1.5);
  std::weak_ptr<fban::AdView> first = AdsManager::adView_FBbanner;
  m->ShowBanner(0.5f);
  engine->runSeconds(0.6);
  // 0.6 s is just past the 0.5 s delay: the old view is already gone while the new one is still
  // loading.
  EXPECT_TRUE(first.expired());
  engine->runSeconds(1.0);
  ASSERT_EQ(visible().size(), 1u);
  m->HideBanner();
  // Hiding an FB banner drops the view itself, unlike AdMob's, which is kept for reuse.
  EXPECT_EQ(AdsManager::adView_FBbanner, nullptr);
  EXPECT_TRUE(visible().empty());
  EXPECT_FALSE(m->FaceBookBannerLoaded);
}

TEST_F(Banner, DestroyAllAdsEmptiesTheFieldsAndLaterShowsStillWork) {
  configure = [](AdsManager& m) { m.debugLogEnable = true; };
  // FB has to fail first so that an AdMob banner exists to be destroyed. The rule is turned back
  // to Fill before the later show.
  rule(adnet::kFacebook, kBanner, AdOutcome::Fail);
  AdsManager* m = startAgreed();
  engine->runSeconds(2.5);  // AdMob banner after the FB failure
  ASSERT_NE(AdsManager::admob_BannerView, nullptr);
  rule(adnet::kFacebook, kBanner, AdOutcome::Fill);
  m->startRoutine(m->DestroyAllAds());
  engine->runSeconds(0.2);
  EXPECT_TRUE(logged("destroy admob banner"));
  EXPECT_TRUE(logged("destroy admob interstitial"));
  EXPECT_EQ(AdsManager::admob_BannerView, nullptr);
  EXPECT_EQ(AdsManager::admob_Interstitial, nullptr);
  EXPECT_TRUE(visible().empty());
  m->ShowBanner(0.0f);
  engine->runSeconds(1.2);
  ASSERT_EQ(visible().size(), 1u);
  EXPECT_EQ(visible()[0].network, "fb");
  m->ShowInterstitial_Admob();  // no object: AppLovin is tried, then a new request
  // No frame has run since the call, so the new request object is created within it.
  EXPECT_NE(AdsManager::admob_Interstitial, nullptr);
}

}  // namespace
}  // namespace sky::adstest
