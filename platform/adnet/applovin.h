#pragma once
// AppLovin client library (sandbox). AppLovin keeps its ads inside the library and reports by
// text messages sent to the scene object whose name the game gave it: every component on
// that object that implements AppLovinEventReceiver hears onAppLovinEventReceived. A message
// for an object that no longer exists is dropped.
//
// Messages: LOADEDINTER, LOADINTERFAILED, DISPLAYEDINTER, CLICKED, HIDDENINTER, LOADEDREWARDED,
// LOADREWARDEDFAILED, DISPLAYEDREWARDED, REWARDAPPROVEDINFO|AMOUNT|CURRENCY, HIDDENREWARDED.
#include <string>

namespace sky::applovin {

class AppLovinEventReceiver {
 public:
  virtual ~AppLovinEventReceiver() = default;
  virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

class AppLovin {
 public:
  static void initializeSdk();
  static void setListener(const std::string& objectName);
  static void setHasUserConsent(const std::string& consent);
  // Interstitials, default placement.
  static void preloadInterstitial();
  static bool hasPreloadedInterstitial();
  static void showInterstitial();
  // Rewarded (incentivised) interstitials, default placement.
  static void loadRewardedInterstitial();
  static bool isIncentInterstitialReady();
  static void showRewardedInterstitial();
};

}  // namespace sky::applovin
