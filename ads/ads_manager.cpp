/*
 * Keeps the single ads manager, settles data consent and starts the ad networks. onCreate claims
 * Instance and opens the consent dialogue when no valid answer is stored; onFirstFrame passes a
 * stored answer on and then starts the networks in either case. A fresh answer arrives through
 * SetGDPRActivation, and both routes meet in afterConsent, which schedules the splash exit and the
 * first banner. The callback wrappers near the top guard the work that Facebook ad objects trigger
 * later, when the manager may be gone.
 */
#include "ads/ads_manager.h"

#include "ads/fb_release.h"
#include "ads/zelvo_ads_event_listener.h"
#include "platform/adnet/applovin.h"
#include "platform/adnet/chartboost.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/script_api.h"
#include "platform/store/preference_store.h"

namespace sky {

Ref<AdsManager> AdsManager::Instance;
// These fields are static, so the ad objects do not go away with a manager object; they stay until
// replaced or reset.
std::shared_ptr<admob::BannerView> AdsManager::admob_BannerView;
std::shared_ptr<admob::InterstitialAd> AdsManager::admob_Interstitial;
std::shared_ptr<admob::RewardedAd> AdsManager::admob_RewardAd;
std::shared_ptr<fban::AdView> AdsManager::adView_FBbanner;
std::shared_ptr<fban::InterstitialAd> AdsManager::interstitialAd_FB;
std::shared_ptr<fban::RewardedVideoAd> AdsManager::rewardedVideoAd_FB;

namespace fbrelease {
namespace {
// Address of the Facebook ad whose callback is running, or null outside such callbacks. It is a
// mark to compare with, not an owner.
const void* gInCallback = nullptr;
}
const void* inCallback() { return gInCallback; }
// The earlier mark is saved first so that nested callbacks unwind properly: if ad B reports during
// a callback of ad A, the mark goes null, A, B, A, null.
CallbackScope::CallbackScope(const void* ad) : previous_(gInCallback) { gInCallback = ad; }
CallbackScope::~CallbackScope() { gInCallback = previous_; }
}  // namespace fbrelease

// --- access ---

AdsManager* AdsManager::instance() {
  ScriptApi* game = ScriptApi::running();
  // With no running game nothing is created or logged, and the call returns whatever Instance
  // holds.
  if (!Instance && game != nullptr) {
    // The result still comes from Instance, which the new component's onCreate fills; made only
    // serves the null check and the marking of its root.
    SceneObject* made = game->create("Adsmanager");
    if (made == nullptr) return nullptr;  // the engine logged why
    game->log().write("instance created********");
    made->root()->setSurvivesLoad(true);
  } else if (game != nullptr) {
    game->log().write("instance not created********");
  }
  return Instance.get();
}

void AdsManager::resetProcessState() {
  Instance.reset();
  admob_BannerView.reset();
  admob_Interstitial.reset();
  admob_RewardAd.reset();
  adView_FBbanner.reset();
  interstitialAd_FB.reset();
  rewardedVideoAd_FB.reset();
}

// --- helpers ---

void AdsManager::debugLog(std::string_view line) const {
  if (debugLogEnable) log(line);
}

PreferenceStore& AdsManager::store() const { return game().store(); }

int32_t AdsManager::consentState() const {
  const PreferenceStore& s = store();
  if (!s.hasKey(kConsentKey)) return -1;
  const int32_t v = s.getInt(kConsentKey);
  // A stored 7 becomes -1, the same as a missing key, so callers have just three values to handle.
  return (v == 0 || v == 1) ? v : -1;
}

bool AdsManager::inEditor() const { return game().platform() == PlatformId::Editor; }

admob::AdRequest AdsManager::admobRequest() const {
  // Consent is read when the request is built: a stored 1 gives "0", while 0 or -1 gives "1". A
  // request made before the player answers therefore carries "1".
  return admob::AdRequest::Builder().addExtra("npa", npaValue()).build();
}

namespace {
// The Ref is a by-value parameter, so it lives in the coroutine's frame across the wait and can be
// tested again before the call.
DelayedRoutine callAfter(Ref<AdsManager> self, float seconds, void (AdsManager::*fn)()) {
  co_await wait(seconds);
  if (AdsManager* m = self.get()) (m->*fn)();
}
}  // namespace

void AdsManager::invokeLater(float seconds, void (AdsManager::*fn)()) {
  startRoutine(callAfter(refTo(this), seconds, fn));
}

std::function<void()> AdsManager::fbCallback(const void* ad, std::function<void(AdsManager&)> fn) {
  // The closure is stored inside the ad object, so it holds only the ad's raw address; a
  // shared_ptr there would make the ad own itself. The manager is held as a Ref and checked on
  // each call, since the ad can outlive it.
  return [self = Ref<AdsManager>(refTo(this)), ad, fn = std::move(fn)] {
    AdsManager* m = self.get();
    if (m == nullptr) return;
    // The mark must cover the whole of fn, because fn may release this very ad and the release has
    // to wait until the callback is over.
    fbrelease::CallbackScope scope(ad);
    fn(*m);
  };
}

std::function<void(const std::string&)> AdsManager::fbErrorCallback(
    const void* ad, std::function<void(AdsManager&, const std::string&)> fn) {
  return [self = Ref<AdsManager>(refTo(this)), ad, fn = std::move(fn)](const std::string& err) {
    AdsManager* m = self.get();
    if (m == nullptr) return;
    fbrelease::CallbackScope scope(ad);
    fn(*m, err);
  };
}

// --- lifecycle ---

void AdsManager::onCreate() {
  debugLog("Adsmanager Awaked");
  // One manager per run: the first one stays for good, later ones remove themselves at the
  // end of the frame (their creation steps still run).
  if (!Instance) {
    Instance = refTo(this);
    object().root()->setSurvivesLoad(true);
  } else if (Instance.get() != this) {
    object().destroy();
  }
  if (!store().hasKey(kConsentKey)) store().setInt(kConsentKey, -1);
  // The test goes through consentState, so a damaged value opens the dialogue too, although its
  // key exists and the line above left it alone.
  if (consentState() == -1 && GDPRDialoge) GDPRDialoge->setActive(true);
  if (Enable_ZelvoAdNetwork) {
    // If the scene has no such object, the Ref stays empty and InitAllAds starts the Zelvo network
    // without a listener.
    if (SceneObject* o = game().scene().find("ZelvoAdsEventListener")) {
      zelvoAdEventListener = refTo(o->getComponent<ZelvoAdsEventListener>());
    }
  }
}

void AdsManager::onEnable() { debugLog("Adsmanager Enabled"); }

void AdsManager::onFirstFrame() {
  debugLog("Adsmanager Started");
  const int32_t consent = consentState();
  if (consent == 0 || consent == 1) {
    // The networks forget the answer between runs: give it again before they start.
    tellNetworksConsent(consent == 1);
    afterConsent();
  }
  // This does not wait for an answer. With consent at -1 the networks start now, while the splash
  // exit and first banner wait for SetGDPRActivation.
  InitAllAds();
}

void AdsManager::afterConsent() {
  if (GDPRDialoge) GDPRDialoge->setActive(false);
  // With the default splashDeactiveTime of 3.0 the banner set-up at 0.3 seconds comes well before
  // the scene change. The manager hosts both waits and its root survives loads, so a scene change
  // does not cancel them.
  invokeLater(splashDeactiveTime, &AdsManager::SplashDeActive);
  invokeLater(0.3f, &AdsManager::InitializeBanner);
}

void AdsManager::InitAllAds() {
  debugLog("Initialization of All ads");
  if (Enable_AdmobAdNetwork) {
    debugLog("InitializeGoogleMobileAds At Adsmanager");
    admob::MobileAds::initialize(admob_Android_appId);
  }
  // FB starts whatever its flag says.
  fban::AudienceNetworkAds::initialize();
  if (Enable_ChartboostAdNetwork) {
    debugLog("Create Chartboost At Adsmanager");
    chartboost::Chartboost::createWithAppId(chartboost_Android_Appid,
                                            chartboost_Android_App_Signature);
  }
  if (Enable_ChartboostAdNetwork) {
    debugLog("Cache_ChartBoostAds At Adsmanager");
    chartboost::Chartboost::cacheInterstitial(chartboost::kLocationDefault);
    chartboost::Chartboost::setAutoCacheAds(true);
  }
  // These three calls need no condition here, as each method tests its own network's flag first.
  RequestInterstitial_Admob();
  InitApplovin();
  LoadInterstitial_FB();
  if (Enable_ZelvoAdNetwork) {
    if (ZelvoAdsEventListener* l = zelvoAdEventListener.get()) {
      // The listener is added before InitZelvoAd so that it is in place for events raised during
      // initialization. The cast shares ownership with the component's existing pointer.
      zelvo::ZelvoAds::addListener(
          std::static_pointer_cast<ZelvoAdsEventListener>(l->shared_from_this()));
    }
    InitZelvoAd();
  }
  if (RewardedVideoActive) {
    LoadRewardedVideo_FB();
    InitApplovinRewardedVideo();
    Request_Admob_RewardAdVideo();
  }
}

void AdsManager::InitZelvoAd() {
  if (!Enable_ZelvoAdNetwork) return;
  debugLog("InitZelvoAd At AdsManager");
  zelvo::ZelvoAds::initialize(ZelvoAd_AndroidId, TestAdsEnable);
}

void AdsManager::SetGDPRActivation(bool isAgree) {
  // Stored first, because every AdMob request built from here on reads the answer back from the
  // store.
  store().setInt(kConsentKey, isAgree ? 1 : 0);
  tellNetworksConsent(isAgree);
  afterConsent();
}

// AdMob reads the answer from every request's "npa" extra and FB takes no consent signal.
void AdsManager::tellNetworksConsent(bool isAgree) {
  // Chartboost takes two separate signals from the one answer: a refusal sends NonBehavioral for
  // GDPR and OptOutSale for CCPA.
  if (Enable_ChartboostAdNetwork) {
    chartboost::Chartboost::addDataUseConsent(isAgree ? chartboost::GdprConsent::Behavioral
                                                      : chartboost::GdprConsent::NonBehavioral);
    chartboost::Chartboost::addDataUseConsent(isAgree ? chartboost::CcpaConsent::OptInSale
                                                      : chartboost::CcpaConsent::OptOutSale);
  }
  // AppLovin and the Zelvo metadata both take the answer as text, so they share this string.
  const std::string consent = isAgree ? "true" : "false";
  if (Enable_ApplovinAdNetwork) applovin::AppLovin::setHasUserConsent(consent);
  if (Enable_ZelvoAdNetwork) {
    zelvo::MetaData gdpr("gdpr");
    gdpr.set("consent", consent);
    zelvo::ZelvoAds::setMetaData(gdpr);
  }
}

void AdsManager::SplashDeActive() {
  debugLog("splash deactive");
  // A set splashScreen marks the splash scene: from index 0 the game moves on to 1. Without one
  // the current scene stays.
  if (splashScreen) game().loadScene(game().sceneIndex() + 1);
}

void AdsManager::openLink(const std::string& url) {
  if (url.empty()) return;
  // The list names the link schemes passed along with the address: web pages plus the Google Play
  // and App Store schemes.
  game().openLink(url, {"http", "https", "market", "itms-apps"});
}

// This link and the next start out empty, so both calls do nothing until the scene data fills
// them.
void AdsManager::RateUs() { openLink(rateUsLink_Android); }
void AdsManager::MoreApps() { openLink(moreAppsLink_Android); }
void AdsManager::PrivacyPolicy() { openLink(PrivacyPloicyURL_Android); }

// --- scene data ---

}  // namespace sky
