/*
 * Passes ad calls from game code to the manager, which is looked up anew for each call so that no
 * pointer to it is kept; when there is none, the call does nothing.
 */
#include "ads/ads_access.h"

#include "ads/ads_manager.h"

namespace sky::ads {

// Returns at once: the manager waits for delay seconds in a routine of its own before it picks a
// banner.
void ShowBanner(float delay) {
  if (AdsManager* m = AdsManager::instance()) m->ShowBanner(delay);
}
void HideBanner() {
  if (AdsManager* m = AdsManager::instance()) m->HideBanner();
}
void ShowInterstitial_FB() {
  if (AdsManager* m = AdsManager::instance()) m->ShowInterstitial_FB();
}
void ShowAppLovin() {
  if (AdsManager* m = AdsManager::instance()) m->ShowAppLovin();
}
void ShowChartBoost() {
  if (AdsManager* m = AdsManager::instance()) m->ShowChartBoost();
}
void ShowZelvoAd() {
  if (AdsManager* m = AdsManager::instance()) m->ShowZelvoAd();
}
// Without a manager nothing can be shown, so the game is told no video is available.
bool CheckRewardedVideoIsAvailable() {
  AdsManager* m = AdsManager::instance();
  // The null test comes first, so the manager is asked only when there is one.
  return m != nullptr && m->CheckRewardedVideoIsAvailable();
}
void ShowRewardedVideo() {
  if (AdsManager* m = AdsManager::instance()) m->ShowRewardedVideo();
}
void RateUs() {
  if (AdsManager* m = AdsManager::instance()) m->RateUs();
}
void MoreApps() {
  if (AdsManager* m = AdsManager::instance()) m->MoreApps();
}
void PrivacyPolicy() {
  if (AdsManager* m = AdsManager::instance()) m->PrivacyPolicy();
}

}  // namespace sky::ads
