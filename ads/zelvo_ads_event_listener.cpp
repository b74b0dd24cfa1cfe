/*
 * Turns the Zelvo network's callbacks into diagnostics and manager state. Each callback fetches
 * the manager anew and does nothing when there is none to be had. A ready banner raises
 * ZelvoBannerLoaded, and a failed show lowers it again.
 */
#include "ads/zelvo_ads_event_listener.h"

#include "ads/ads_manager.h"

namespace sky {

// The placement names are the network's own, not the configured fields.
void ZelvoAdsEventListener::OnZelvoAdsReady(const std::string& placementId) {
  AdsManager* m = AdsManager::instance();
  if (m == nullptr) return;
  // Whole names are compared and case counts: "Banner" raises the flag, while "banner" or a custom
  // placement passes without a line.
  if (placementId == "rewardedVideo") {
    m->debugLog("Zelvo rewarded video is ready");
  } else if (placementId == "Banner") {
    m->debugLog("Zelvo Banner Ad is ready");
    m->ZelvoBannerLoaded = true;
  } else if (placementId == "video") {
    m->debugLog("Zelvo video Ad is ready");
  }
}

void ZelvoAdsEventListener::OnZelvoAdsDidFinish(const std::string& placementId,
                                                zelvo::ShowResult showResult) {
  AdsManager* m = AdsManager::instance();
  if (m == nullptr) return;
  switch (showResult) {
    case zelvo::ShowResult::Failed:
      m->debugLog("The ad did not finish due to an error.");
      m->ZelvoBannerLoaded = false;
      break;
    case zelvo::ShowResult::Skipped:
      m->debugLog("Skipped zelvo ad : " + placementId + " with result : " +
                  zelvo::showResultName(showResult));
      break;
    case zelvo::ShowResult::Finished:
      m->debugLog("Finished zelvo ad : " + placementId + " with result : " +
                  zelvo::showResultName(showResult));
      break;
  }
  // Stands after the switch so that it runs for failed and skipped shows as well as finished ones.
  // Finished itself is only logged here; this method grants no reward.
  m->InitZelvoAd();
}

void ZelvoAdsEventListener::OnZelvoAdsDidError(const std::string& message) {
  if (AdsManager* m = AdsManager::instance()) m->debugLog("OnZelvoAdsDidError : " + message);
}

void ZelvoAdsEventListener::OnZelvoAdsDidStart(const std::string& placementId) {
  if (AdsManager* m = AdsManager::instance()) m->debugLog("OnZelvoAdsDidStart : " + placementId);
}

}  // namespace sky
