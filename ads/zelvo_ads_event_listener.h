#pragma once
// ZelvoAdsEventListener: the Zelvo network's listener. Keeps the manager's Zelvo banner flag
// and starts the network again after every finished show.
#include "platform/adnet/zelvo_ads.h"
#include "platform/core/component.h"

namespace sky {

class ZelvoAdsEventListener : public Component, public zelvo::ZelvoAdsListener {
 public:
  void OnZelvoAdsReady(const std::string& placementId) override;
  void OnZelvoAdsDidError(const std::string& message) override;
  void OnZelvoAdsDidStart(const std::string& placementId) override;
  void OnZelvoAdsDidFinish(const std::string& placementId, zelvo::ShowResult showResult) override;
};

}  // namespace sky
