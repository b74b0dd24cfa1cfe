// Interstitials: one show operation per network, each handing over along its chain.
#include <utility>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/fb_release.h"
#include "platform/adnet/applovin.h"
#include "platform/adnet/chartboost.h"

namespace sky {

void AdsManager::ShowInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("ShowInterstitial_Admob At Adsmanager");
  if (admob_Interstitial && admob_Interstitial->isLoaded()) {
    admob_Interstitial->show();
  } else {
    ShowAppLovin();
  }
  // The object on screen is replaced at once; the network keeps it until it has closed.
  RequestInterstitial_Admob();
}

void AdsManager::RequestInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("Request Interstitial At Adsmanager");
  const std::string unit = TestAdsEnable ? kAdmobTestInterstitial : admob_Interstitial_AndroidId;
  admob_Interstitial = admob::InterstitialAd::create(unit);
  const admob::AdRequest request = admobRequest();
  if (AdmobEvent* ev = AdmobEvent::instance.get()) ev->RegisterAdmob_InterstitialEvent();
  admob_Interstitial->loadAd(request);
}

void AdsManager::InitApplovin() {
  if (!Enable_ApplovinAdNetwork || inEditor()) return;
  debugLog("InitApplovin Interstitial At Adsmanager");
  applovin::AppLovin::initializeSdk();
  applovin::AppLovin::setListener("ApplovinCustomEvents");
  applovin::AppLovin::preloadInterstitial();
}

void AdsManager::ShowAppLovin() {
  if (!Enable_ApplovinAdNetwork || inEditor()) return;
  debugLog("ShowAppLovin Interstitial At Adsmanager");
  if (applovin::AppLovin::hasPreloadedInterstitial()) {
    applovin::AppLovin::showInterstitial();
    return;
  }
  ShowInterstitial_FB();
  applovin::AppLovin::preloadInterstitial();
}

void AdsManager::ShowChartBoost() {
  if (!Enable_ChartboostAdNetwork) return;
  debugLog("ShowChartBoost At Adsmanager");
  if (chartboost::Chartboost::hasInterstitial(chartboost::kLocationDefault)) {
    chartboost::Chartboost::showInterstitial(chartboost::kLocationDefault);
    return;
  }
  chartboost::Chartboost::cacheInterstitial(chartboost::kLocationDefault);
  ShowZelvoAd();
}

void AdsManager::ShowZelvoAd() {
  if (!Enable_ZelvoAdNetwork) return;
  debugLog("Show Zelvo Ad At Adsmanager");
  if (zelvo::ZelvoAds::isReady(Zelvo_Android_Video_PlacementId)) {
    zelvo::ZelvoAds::show(Zelvo_Android_Video_PlacementId);
    return;
  }
  ShowInterstitial_FB();
}

void AdsManager::ShowInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("ShowInterstitial_FB At Adsmanager");
  if (isLoaded_Interstitial_FB) {
    if (interstitialAd_FB) interstitialAd_FB->show();
    isLoaded_Interstitial_FB = false;
  } else {
    LoadInterstitial_FB();
  }
}

void AdsManager::Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork) {
  switch (priorityNetwork) {
    case AdNetworkPriorities::Admob: ShowInterstitial_Admob(); break;
    case AdNetworkPriorities::Zelvo: ShowZelvoAd(); break;
    case AdNetworkPriorities::facebook: ShowInterstitial_FB(); break;
    case AdNetworkPriorities::applovin: ShowAppLovin(); break;
    case AdNetworkPriorities::chartboost: break;  // no interstitial entry for it
  }
}

void AdsManager::LoadInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("Loading interstitial ad At Adsmanager");
  // A previous object stays with the network until its load or show is over; it is freed
  // when nothing holds it any more.
  auto ad = fban::InterstitialAd::create(FB_Interstitial_AndroidID);
  interstitialAd_FB = ad;
  ad->registerAdForCallbacks(object());
  const void* id = ad.get();
  std::weak_ptr<fban::InterstitialAd> weak = ad;
  ad->InterstitialAdDidLoad = fbCallback(id, [weak](AdsManager& m) {
    m.debugLog("Interstitial ad loaded.");
    // The flag speaks for the object a show will use: a replaced one that answers late
    // must not make the show find nothing.
    if (weak.lock() != interstitialAd_FB) return;
    m.isLoaded_Interstitial_FB = true;
    m.didClose = false;
  });
  ad->InterstitialAdDidFailWithError = fbErrorCallback(id, [](AdsManager& m, const std::string& e) {
    m.debugLog("Interstitial ad failed to load with error: " + e);
  });
  ad->InterstitialAdWillLogImpression =
      fbCallback(id, [](AdsManager& m) { m.debugLog("Interstitial ad logged impression."); });
  ad->InterstitialAdDidClick =
      fbCallback(id, [](AdsManager& m) { m.debugLog("Interstitial ad clicked."); });
  // A network may report one close twice; only the first releases the ad and loads anew.
  auto closedOnce = std::make_shared<bool>(false);
  ad->InterstitialAdDidClose = fbCallback(id, [weak, closedOnce](AdsManager& m) {
    if (std::exchange(*closedOnce, true)) return;
    m.debugLog("Interstitial ad did close.");
    m.didClose = true;
    // Release the closed object (after this callback) and empty the field naming it.
    if (auto closed = weak.lock()) {
      if (interstitialAd_FB == closed) interstitialAd_FB.reset();
      fbrelease::release(m.game(), closed);
    }
    m.LoadInterstitial_FB();
  });
  ad->interstitialAdActivityDestroyed = fbCallback(id, [](AdsManager& m) {
    if (!m.didClose) {
      m.debugLog("Interstitial activity destroyed without being closed first.");
      m.debugLog("Game should resume.");
    }
  });
  ad->loadAd();
}

}  // namespace sky
