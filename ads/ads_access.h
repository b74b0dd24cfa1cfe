#pragma once
// The ads manager operations that game scripts call, each through the manager's accessor
// (which creates the manager from its template when a scene was started without one).
namespace sky::ads {

void ShowBanner(float delay);
void HideBanner();
void ShowInterstitial_FB();
void ShowAppLovin();
void ShowChartBoost();
void ShowZelvoAd();
bool CheckRewardedVideoIsAvailable();
void ShowRewardedVideo();
void RateUs();
void MoreApps();
void PrivacyPolicy();

}  // namespace sky::ads
