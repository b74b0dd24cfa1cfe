// Rewarded videos: the availability check and the show ask the networks in different orders.
#include <utility>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/fb_release.h"
#include "platform/adnet/applovin.h"

namespace sky {

// The networks are asked one after another and the first ready one ends the search. Loads are
// requested only when all four say no, so while one video waits, the others are not refilled here.
// The answer is then still false even though loads have started: the caller has to ask again
// later.
bool AdsManager::CheckRewardedVideoIsAvailable() {
  debugLog("CheckRewardedVideoIsAvailable At Adsmanager");
  if (Check_ApplovinRewardedVideo() || Check_Admob_RewardAd() || Check_Zelvo_RewardAd() ||
      Check_FB_RewardedVideo()) {
    return true;
  }
  InitApplovinRewardedVideo();
  Request_Admob_RewardAdVideo();
  InitZelvoAd();
  LoadRewardedVideo_FB();
  return false;
}

// Plays at most one video. With FB and AppLovin both ready, CheckRewardedVideoIsAvailable stops at
// AppLovin, yet the video shown here is FB's. With none ready it shows nothing and requests
// nothing; it is the check that starts the loads.
void AdsManager::ShowRewardedVideo() {
  debugLog("ShowRewardedVideo At Adsmanager");
  if (Check_FB_RewardedVideo()) {
    Show_FB_RewardedVideo();
  } else if (Check_ApplovinRewardedVideo()) {
    ShowApplovinRewardedVideo();
  } else if (Check_Admob_RewardAd()) {
    ShowAdmob_RewardAd();
  } else if (Check_Zelvo_RewardAd()) {
    ShowZelvo_RewardAd();
  }
}

bool AdsManager::Check_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return false;
  debugLog("Check_FB_RewardedVideo At Adsmanager");
  // The manager's own flag answers, not the ad object: the DidLoad callback raises it and
  // Show_FB_RewardedVideo lowers it.
  return isLoaded_RewardAd_FB;
}

bool AdsManager::Check_ApplovinRewardedVideo() {
  // The same guard stands in AppLovin's check, show and init, so in the editor the network reads
  // as not ready and its SDK is left alone.
  if (!Enable_ApplovinAdNetwork || inEditor()) return false;
  debugLog("Check_ApplovinRewardedVideo At Adsmanager");
  return applovin::AppLovin::isIncentInterstitialReady();
}

bool AdsManager::Check_Admob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return false;
  debugLog("Check_ShowAdmob_RewardAd At Adsmanager");
  // The pointer is tested first, so an empty admob_RewardAd reads as not ready instead of being
  // dereferenced.
  return admob_RewardAd && admob_RewardAd->isLoaded();
}

bool AdsManager::Check_Zelvo_RewardAd() {
  if (!Enable_ZelvoAdNetwork) return false;
  debugLog("Check_Zelvo_RewardAd At Adsmanager");
  return zelvo::ZelvoAds::isReady(Zelvo_Android_RewardVideo_PlacementId);
}

void AdsManager::Show_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("Show_FB_RewardedVideo At Adsmanager");
  if (isLoaded_RewardAd_FB) {
    if (rewardedVideoAd_FB) rewardedVideoAd_FB->show();
    // One load pays for one show: the flag falls at the show, not at the close, so a second call
    // before the next load only logs.
    isLoaded_RewardAd_FB = false;
  } else {
    debugLog("Ad not loaded. Click load to request an ad.");
  }
}

void AdsManager::ShowApplovinRewardedVideo() {
  if (!Enable_ApplovinAdNetwork || inEditor()) return;
  debugLog("ShowAppLovin Rewarded Video At Adsmanager");
  applovin::AppLovin::showRewardedInterstitial();
}

void AdsManager::ShowAdmob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("ShowAdmob_RewardAd At Adsmanager");
  // Readiness is tested again for callers that did not go through ShowRewardedVideo. For them an
  // unloaded ad turns the call into a request, and this call shows nothing.
  if (admob_RewardAd && admob_RewardAd->isLoaded()) {
    admob_RewardAd->show();
  } else {
    Request_Admob_RewardAdVideo();
  }
}

void AdsManager::ShowZelvo_RewardAd() {
  if (!Enable_ZelvoAdNetwork) return;
  debugLog("ShowZelvo_RewardAd At Adsmanager");
  zelvo::ZelvoAds::show(Zelvo_Android_RewardVideo_PlacementId);
}

void AdsManager::InitApplovinRewardedVideo() {
  if (!Enable_ApplovinAdNetwork || inEditor()) return;
  debugLog("InitApplovin RewardedVideo At Adsmanager");
  applovin::AppLovin::initializeSdk();
  // The listener is named before the load starts, so the load's messages already have a receiver.
  applovin::AppLovin::setListener("ApplovinCustomEvents");
  applovin::AppLovin::loadRewardedInterstitial();
}

void AdsManager::Request_Admob_RewardAdVideo() {
  if (!Enable_AdmobAdNetwork) return;
  debugLog("Request_Admob_RewardAdVideo At Adsmanager");
  const std::string unit = TestAdsEnable ? kAdmobTestRewarded : admob_Rewarded_AndroidId;
  // The previous object is dropped here; a network still showing it keeps it until closed.
  admob_RewardAd = admob::RewardedAd::create(unit);
  const admob::AdRequest request = admobRequest();
  // Each request creates a new ad object, so the events are registered again each time, and before
  // loadAd so that they are in place when it reports. Without an AdmobEvent the ad still loads.
  if (AdmobEvent* ev = AdmobEvent::instance.get()) ev->RegisterAdmob_RewardAdEvent();
  admob_RewardAd->loadAd(request);
}

void AdsManager::LoadRewardedVideo_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  debugLog("Loading rewardedVideo ad At Adsmanager");
  auto ad = fban::RewardedVideoAd::create(FB_RewardedVideo_AndroidID);
  rewardedVideoAd_FB = ad;
  ad->registerAdForCallbacks(object());
  const void* id = ad.get();
  // The callbacks are stored in the ad itself, so a shared_ptr captured in them would make the ad
  // own itself and never be freed.
  std::weak_ptr<fban::RewardedVideoAd> weak = ad;
  ad->RewardedVideoAdDidLoad = fbCallback(id, [weak](AdsManager& m) {
    m.debugLog("RewardedVideo ad loaded.");
    const auto self = weak.lock();
    // Only the object a show will use counts as loaded (see the interstitial's).
    if (self != rewardedVideoAd_FB) return;
    m.isLoaded_RewardAd_FB = true;
    // Lowered at each load and raised at the close, so that rewardedVideoAdActivityDestroyed can
    // tell whether a close came first.
    m.didClose_Reward = false;
    const bool valid = self && self->isValid();
    m.debugLog(std::string("Ad loaded and is ") + (valid ? "valid" : "invalid") +
               ". Click show to present!");
  });
  ad->RewardedVideoAdDidFailWithError =
      fbErrorCallback(id, [](AdsManager& m, const std::string& e) {
        m.debugLog("RewardedVideo ad failed to load with error: " + e);
        m.debugLog("RewardedVideo ad failed to load. Check console for details.");
      });
  ad->RewardedVideoAdWillLogImpression =
      fbCallback(id, [](AdsManager& m) { m.debugLog("RewardedVideo ad logged impression."); });
  ad->RewardedVideoAdDidClick =
      fbCallback(id, [](AdsManager& m) { m.debugLog("RewardedVideo ad clicked."); });
  ad->RewardedVideoAdDidSucceed =
      fbCallback(id, [](AdsManager& m) { m.debugLog("Rewarded video ad validated by server"); });
  ad->RewardedVideoAdDidFail = fbCallback(id, [](AdsManager& m) {
    m.debugLog("Rewarded video ad not validated, or no response from server");
  });
  // The flag lives on the heap so that all copies of the callback share it. The first close reads
  // false and goes on; a second reads true and returns.
  auto closedOnce = std::make_shared<bool>(false);
  ad->RewardedVideoAdDidClose = fbCallback(id, [weak, closedOnce](AdsManager& m) {
    // A close reported twice, or late, must not release a newer video loaded meanwhile:
    // only the closed object goes, and the field only while it still names that object.
    if (std::exchange(*closedOnce, true)) return;
    m.debugLog("Rewarded video ad did close.");
    m.didClose_Reward = true;
    // The locked pointer keeps the ad alive after the field is reset, until release has taken it
    // over.
    if (auto closed = weak.lock()) {
      if (rewardedVideoAd_FB == closed) rewardedVideoAd_FB.reset();
      fbrelease::release(m.game(), closed);
    }
  });
  ad->rewardedVideoAdActivityDestroyed = fbCallback(id, [](AdsManager& m) {
    if (!m.didClose_Reward) {
      m.debugLog("Rewarded video activity destroyed without being closed first.");
      m.debugLog("Game should resume. User should not get a reward.");
    }
  });
  // Loading comes last, when every callback is set, so no early answer is lost.
  ad->loadAd();
}

}  // namespace sky
