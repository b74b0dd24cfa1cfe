#pragma once
// AdmobEvent: hears what AdMob reports about the manager's banner, interstitial and rewarded
// objects. Most handlers only write a line; the banner ones keep the manager's banner flag.
#include "platform/adnet/admob.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

class AdmobEvent : public Component {
 public:
  // The handler object the manager's AdMob requests use.
  static Ref<AdmobEvent> instance;

  // Attach this object's handlers to the object now held in the manager's field.
  void RegisterAdmobBannerEvent();
  void RegisterAdmob_InterstitialEvent();
  void RegisterAdmob_RewardAdEvent();

  void HandleOnAdLoaded(const void* sender, const admob::AdArgs& args);
  void HandleOnAdFailedToLoad(const void* sender, const admob::AdArgs& args);
  void HandleOnAdOpened(const void* sender, const admob::AdArgs& args);
  void HandleOnAdClosed(const void* sender, const admob::AdArgs& args);
  void HandleOnAdLeavingApplication(const void* sender, const admob::AdArgs& args);

  void HandleInterstitialLoaded(const void* sender, const admob::AdArgs& args);
  void HandleInterstitialFailedToLoad(const void* sender, const admob::AdArgs& args);
  void HandleInterstitialOpened(const void* sender, const admob::AdArgs& args);
  void HandleInterstitialClosed(const void* sender, const admob::AdArgs& args);
  void HandleInterstitialLeftApplication(const void* sender, const admob::AdArgs& args);

  void HandleRewardedAdLoaded(const void* sender, const admob::AdArgs& args);
  void HandleRewardedAdFailedToLoad(const void* sender, const admob::AdArgs& args);
  void HandleRewardedAdOpening(const void* sender, const admob::AdArgs& args);
  void HandleRewardedAdFailedToShow(const void* sender, const admob::AdArgs& args);
  void HandleRewardedAdClosed(const void* sender, const admob::AdArgs& args);
  void HandleUserEarnedReward(const void* sender, const admob::AdArgs& args);

  void onCreate() override;

 private:
  void diag(const std::string& line) const;
};

}  // namespace sky
