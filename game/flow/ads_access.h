#pragma once
// The ads manager operations that game scripts call. Each goes through the manager's static
// accessor first, as the game always has (the accessor creates the manager from its template
// when a scene was started without one).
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

}  // namespace sky::ads
