/*
 * Forwards the test panel's buttons to the ads manager through one helper that looks the manager
 * up anew for each press. A show button names the network to start with, but the manager's
 * operation may hand over to another network when that one has nothing ready. The toggles flip the
 * enable flags that those operations read on their next call.
 */
#include "ads/ads_buttoncalling.h"

#include "ads/ads_manager.h"
#include "platform/script_api.h"

namespace sky {

namespace {
// Runs fn at once with a reference, so the lambdas need no null check; without a manager the press
// does nothing.
template <class Fn>
void withManager(Fn fn) {
  if (AdsManager* m = AdsManager::instance()) fn(*m);
}
}  // namespace

void AdsButtoncalling::HideBanner() { withManager([](AdsManager& m) { m.HideBanner(); }); }
// The manager waits these 0.5 seconds, lifts the hidden state left by HideBanner, and then picks
// the first network whose banner flag is on.
void AdsButtoncalling::ShowBanner() { withManager([](AdsManager& m) { m.ShowBanner(0.5f); }); }
void AdsButtoncalling::ShowInterstitial() {
  withManager([](AdsManager& m) { m.ShowInterstitial_Admob(); });
}
void AdsButtoncalling::ShowApplovin() { withManager([](AdsManager& m) { m.ShowAppLovin(); }); }
void AdsButtoncalling::ShowChartBoost() { withManager([](AdsManager& m) { m.ShowChartBoost(); }); }
void AdsButtoncalling::ShowZelvoAd() { withManager([](AdsManager& m) { m.ShowZelvoAd(); }); }
void AdsButtoncalling::showfbinterstitial() {
  withManager([](AdsManager& m) { m.ShowInterstitial_FB(); });
}
void AdsButtoncalling::ShowRewardeAd() { withManager([](AdsManager& m) { m.ShowAdmob_RewardAd(); }); }
void AdsButtoncalling::ShowApplovinRewardeAd() {
  withManager([](AdsManager& m) { m.ShowApplovinRewardedVideo(); });
}
void AdsButtoncalling::ShowZelvoRewardeAd() {
  withManager([](AdsManager& m) { m.ShowZelvo_RewardAd(); });
}
void AdsButtoncalling::ShowFB_RewardedVideo() {
  withManager([](AdsManager& m) { m.Show_FB_RewardedVideo(); });
}
// Hosted by the panel: the wait ends when the panel goes away.
void AdsButtoncalling::ShowZelvoBanner() {
  // The capture of this is what makes the panel, not the manager, the host. If a poll is already
  // running, the new routine ends without starting a second one.
  withManager([this](AdsManager& m) { startRoutine(m.Show_Zelvo_BannerWhenReady()); });
}
void AdsButtoncalling::ShowAdmobBanner() { withManager([](AdsManager& m) { m.ShowAdmob_Banner(); }); }
void AdsButtoncalling::ShowFBBanner() { withManager([](AdsManager& m) { m.LoadBanner_FB(); }); }
// Only the flag changes here: network start-up belongs to InitAllAds, which the manager runs on
// its first frame.
void AdsButtoncalling::OnAdmobToggle() {
  withManager([](AdsManager& m) { m.Enable_AdmobAdNetwork = !m.Enable_AdmobAdNetwork; });
}
void AdsButtoncalling::OnZelvoToggle() {
  withManager([](AdsManager& m) { m.Enable_ZelvoAdNetwork = !m.Enable_ZelvoAdNetwork; });
}
void AdsButtoncalling::OnApplovinToggle() {
  withManager([](AdsManager& m) { m.Enable_ApplovinAdNetwork = !m.Enable_ApplovinAdNetwork; });
}
void AdsButtoncalling::OnChartboostToggle() {
  withManager([](AdsManager& m) { m.Enable_ChartboostAdNetwork = !m.Enable_ChartboostAdNetwork; });
}
void AdsButtoncalling::OnFacebookToggle() {
  withManager([](AdsManager& m) { m.Enable_FaceBookAdNetwork = !m.Enable_FaceBookAdNetwork; });
}
void AdsButtoncalling::NextScene() { game().loadScene(game().sceneIndex() + 1); }
void AdsButtoncalling::PrevScene() { game().loadScene(game().sceneIndex() - 1); }

}  // namespace sky
