#pragma once
// Chartboost client library (sandbox): interstitials cached, checked and shown by location.
// With automatic caching on, a location is cached again after each show (and when a show
// finds it empty). The game may listen to the events below; nothing requires it.
#include <string>

#include "platform/core/event.h"

namespace sky::chartboost {

inline constexpr const char* kLocationDefault = "Default";

enum class GdprConsent { Behavioral, NonBehavioral };
enum class CcpaConsent { OptInSale, OptOutSale };

struct ChartboostEvents {
  Event<const std::string&> didCacheInterstitial;
  Event<const std::string&, const std::string&> didFailToLoadInterstitial;  // location, error
  Event<const std::string&> didDisplayInterstitial;
  Event<const std::string&> didClickInterstitial;
  Event<const std::string&> didDismissInterstitial;
};

class Chartboost {
 public:
  static void createWithAppId(const std::string& appId, const std::string& appSignature);
  static void cacheInterstitial(const std::string& location);
  static bool hasInterstitial(const std::string& location);
  static void showInterstitial(const std::string& location);
  static void setAutoCacheAds(bool on);
  static void addDataUseConsent(GdprConsent consent);
  static void addDataUseConsent(CcpaConsent consent);
  // The events of the running sandbox's Chartboost (nullptr without a sandbox).
  static ChartboostEvents* events();
};

}  // namespace sky::chartboost
