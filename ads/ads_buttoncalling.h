#pragma once
// AdsButtoncalling: the ad test panel. Each method is bound to one button or toggle and calls
// one operation of the ads manager; it adds nothing of its own.
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class AdsButtoncalling : public Component {
 public:
  static void reflect(TypeBuilder<AdsButtoncalling>& t);

  void HideBanner();
  void ShowBanner();
  void ShowInterstitial();
  void ShowApplovin();
  void ShowChartBoost();
  void ShowZelvoAd();
  void showfbinterstitial();
  void ShowRewardeAd();
  void ShowApplovinRewardeAd();
  void ShowZelvoRewardeAd();
  void ShowFB_RewardedVideo();
  void ShowZelvoBanner();
  void ShowAdmobBanner();
  void ShowFBBanner();
  void OnAdmobToggle();
  void OnZelvoToggle();
  void OnApplovinToggle();
  void OnChartboostToggle();
  void OnFacebookToggle();
  void NextScene();
  void PrevScene();
};

}  // namespace sky
