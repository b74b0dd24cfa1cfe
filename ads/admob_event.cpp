/*
 * Carries AdMob's event callbacks into the ads manager. Each Register method subscribes this
 * component to the ad object that the manager's static field holds at that moment, so it belongs
 * between creating the object and calling its loadAd. Banner load results feed the manager's
 * AdmobBannerLoaded flag, which the Zelvo banner poll checks before it shows anything, and a
 * failed banner load also starts that poll. The other events end in a debug line.
 */
#include "ads/admob_event.h"

#include "ads/ads_manager.h"
#include "platform/core/number_text.h"

namespace sky {

// The manager's request methods read this through get() and skip the registration when it is null;
// the ad is still requested then, but no handler here hears of it.
Ref<AdmobEvent> AdmobEvent::instance;

void AdmobEvent::onCreate() {
  // The first handler object stays; a copy in a reloaded first scene (which goes away with
  // its duplicate manager) must not leave the kit without one.
  if (!instance) instance = refTo(this);
}

void AdmobEvent::diag(const std::string& line) const {
  // The lookup may itself create the manager, so null means that there was none and none could be
  // made; the line is then dropped.
  AdsManager* m = AdsManager::instance();
  if (m != nullptr && m->debugLogEnable) log(line);
}

// Handlers belong to one view, not to the field: after RequestBanner_Admob puts a new view there,
// this must run again. With an empty field it attaches nothing.
void AdmobEvent::RegisterAdmobBannerEvent() {
  auto& ad = AdsManager::admob_BannerView;
  if (!ad) return;
  ad->onAdLoaded.add(this, &AdmobEvent::HandleOnAdLoaded);
  ad->onAdFailedToLoad.add(this, &AdmobEvent::HandleOnAdFailedToLoad);
  ad->onAdOpening.add(this, &AdmobEvent::HandleOnAdOpened);
  ad->onAdClosed.add(this, &AdmobEvent::HandleOnAdClosed);
  ad->onAdLeavingApplication.add(this, &AdmobEvent::HandleOnAdLeavingApplication);
}

// ShowInterstitial_Admob requests a fresh object on each show, so this runs once for each of those
// objects.
void AdmobEvent::RegisterAdmob_InterstitialEvent() {
  auto& ad = AdsManager::admob_Interstitial;
  if (!ad) return;
  ad->onAdLoaded.add(this, &AdmobEvent::HandleInterstitialLoaded);
  ad->onAdFailedToLoad.add(this, &AdmobEvent::HandleInterstitialFailedToLoad);
  ad->onAdOpening.add(this, &AdmobEvent::HandleInterstitialOpened);
  ad->onAdClosed.add(this, &AdmobEvent::HandleInterstitialClosed);
  ad->onAdLeavingApplication.add(this, &AdmobEvent::HandleInterstitialLeftApplication);
}

void AdmobEvent::RegisterAdmob_RewardAdEvent() {
  auto& ad = AdsManager::admob_RewardAd;
  if (!ad) return;
  ad->onAdLoaded.add(this, &AdmobEvent::HandleRewardedAdLoaded);
  ad->onAdFailedToLoad.add(this, &AdmobEvent::HandleRewardedAdFailedToLoad);
  ad->onAdOpening.add(this, &AdmobEvent::HandleRewardedAdOpening);
  ad->onAdFailedToShow.add(this, &AdmobEvent::HandleRewardedAdFailedToShow);
  ad->onUserEarnedReward.add(this, &AdmobEvent::HandleUserEarnedReward);
  ad->onAdClosed.add(this, &AdmobEvent::HandleRewardedAdClosed);
}

// --- banner ---

void AdmobEvent::HandleOnAdLoaded(const void*, const admob::AdArgs&) {
  AdsManager* m = AdsManager::instance();
  if (m == nullptr) return;
  if (m->debugLogEnable) log("HandleAdLoaded event received");
  // While this is true the Zelvo poll finishes without showing its banner over this one.
  m->AdmobBannerLoaded = true;
}

void AdmobEvent::HandleOnAdFailedToLoad(const void*, const admob::AdArgs& args) {
  AdsManager* m = AdsManager::instance();
  if (m == nullptr) return;
  if (m->debugLogEnable) log("HandleFailedToReceiveAd event received with message: " + args.message);
  // Cleared before the routine starts, because the poll shows the Zelvo banner only if this flag
  // is false when that placement becomes ready.
  m->AdmobBannerLoaded = false;
  // Hosted here, so it ends if this object goes away.
  startRoutine(m->Show_Zelvo_BannerWhenReady());
}

void AdmobEvent::HandleOnAdOpened(const void*, const admob::AdArgs&) {
  diag("HandleAdOpened event received");
}
void AdmobEvent::HandleOnAdClosed(const void*, const admob::AdArgs&) {
  diag("HandleAdClosed event received");
}
void AdmobEvent::HandleOnAdLeavingApplication(const void*, const admob::AdArgs&) {
  diag("HandleAdLeavingApplication event received");
}

// --- interstitial ---

void AdmobEvent::HandleInterstitialLoaded(const void*, const admob::AdArgs&) {
  diag("HandleAdLoaded event received");
}
// No retry starts here. The next ShowInterstitial_Admob finds the object not loaded, turns to
// ShowAppLovin and requests a new one.
void AdmobEvent::HandleInterstitialFailedToLoad(const void*, const admob::AdArgs& args) {
  diag("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdmobEvent::HandleInterstitialOpened(const void*, const admob::AdArgs&) {
  diag("HandleAdOpened event received");
}
// Nothing is reloaded on close, since ShowInterstitial_Admob already requested the replacement
// when it showed this ad.
void AdmobEvent::HandleInterstitialClosed(const void*, const admob::AdArgs&) {
  diag("HandleAdClosed event received");
}
void AdmobEvent::HandleInterstitialLeftApplication(const void*, const admob::AdArgs&) {
  diag("HandleAdLeavingApplication event received");
}

// --- rewarded ---

void AdmobEvent::HandleRewardedAdLoaded(const void*, const admob::AdArgs&) {
  diag("HandleRewardedAdLoaded event received");
}
void AdmobEvent::HandleRewardedAdFailedToLoad(const void*, const admob::AdArgs& args) {
  diag("HandleRewardedAdFailedToLoad event received with message: " + args.message);
}
void AdmobEvent::HandleRewardedAdOpening(const void*, const admob::AdArgs&) {
  diag("HandleRewardedAdOpening event received");
}
void AdmobEvent::HandleRewardedAdFailedToShow(const void*, const admob::AdArgs& args) {
  diag("HandleRewardedAdFailedToShow event received with message: " + args.message);
}
void AdmobEvent::HandleRewardedAdClosed(const void*, const admob::AdArgs&) {
  diag("HandleRewardedAdClosed event received");
}
void AdmobEvent::HandleUserEarnedReward(const void*, const admob::AdArgs& args) {
  // The amount is a number and has to become text before it can be joined to the line.
  diag("HandleRewardedAdRewarded event received for " + shortestDouble(args.rewardAmount) + " " +
       args.rewardType);
}

}  // namespace sky
