/*
 * Each AppLovin message is matched by its text against two chains, first interstitials, then
 * rewarded videos. Only the two hidden cases do more than log: they start the next load, which is
 * what lets AdsManager's AppLovin check turn true again after a show.
 */
#include "ads/applovin_custom_events.h"

#include "ads/ads_manager.h"

namespace sky {

void ApplovinCustomEvents::onAppLovinEventReceived(const std::string& ev) {
  AdsManager* m = AdsManager::instance();
  // Only the logging needs the manager; without one the reloads below still happen.
  auto diag = [m](const char* line) {
    if (m != nullptr) m->debugLog(line);
  };
  const auto has = [&ev](const char* part) { return ev.find(part) != std::string::npos; };

  // Interstitials. The failure text is compared whole, the others are looked for inside.
  if (has("DISPLAYEDINTER")) {
    diag("Applovin interstitial is shown now");
  } else if (has("HIDDENINTER")) {
    diag("Applovin interstitial was closed");
    applovin::AppLovin::preloadInterstitial();
  } else if (has("LOADEDINTER")) {
    diag("Applovin interstitial ad was successfully loaded.");
  } else if (ev == "LOADINTERFAILED") {
    diag("Applovin interstitial ad failed to load.");
  }

  // Rewarded videos, tested whatever the first group found.
  if (has("REWARDAPPROVEDINFO")) {
    diag("Applovin Rewarded ad display");
  } else if (has("LOADEDREWARDED")) {
    diag("Applovin rewarded video was successfully loaded.");
  } else if (has("LOADREWARDEDFAILED")) {
    diag("Applovin rewarded video failed to load.");
  } else if (has("HIDDENREWARDED")) {
    diag("Applovin rewarded video was closed");
    // A message containing HIDDENREWARDED matches nothing in the first chain and arrives here.
    applovin::AppLovin::loadRewardedInterstitial();
  }
}

}  // namespace sky
