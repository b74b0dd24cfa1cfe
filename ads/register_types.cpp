/*
 * Ties the ads components to the names that scene data uses for them. registerAdsTypes enters the
 * types in a registry, and the reflect functions pair strings with member pointers, so that data
 * can set a field or bind a method without knowing the C++ class. Those strings are the contract:
 * a C++ member can be renamed freely as long as its string stays, while a changed string no longer
 * matches existing data. The registration has to run before any scene data naming these types is
 * read.
 */
#include "ads/register_types.h"

#include "ads/admob_event.h"
#include "ads/ads_buttoncalling.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "ads/chartboost_event.h"
#include "ads/zelvo_ads_event_listener.h"
#include "platform/data/field_codecs.h"

// What scene data may name in this folder, and how each type's fields and bindable methods
// are read from it: the one source here that compiles JSON, so the scripts compile none.
namespace sky {

// A new component of this folder needs its own line here before scene data can name it. The type
// and its string are given separately, so the compiler does not notice when the two disagree.
// ZelvoAdsEventListener and ChartboostEvent declare no reflect function of their own and add no
// fields or methods to their names.
void registerAdsTypes(TypeRegistry& registry) {
  registry.add<AdsManager>("AdsManager");
  registry.add<AdmobEvent>("AdmobEvent");
  registry.add<ZelvoAdsEventListener>("ZelvoAdsEventListener");
  // This string names the component type. The same text passed to setListener in
  // InitApplovinRewardedVideo names the scene object that carries it, so changing one does not
  // change the other.
  registry.add<ApplovinCustomEvents>("ApplovinCustomEvents");
  registry.add<ChartboostEvent>("ChartboostEvent");
  registry.add<AdsButtoncalling>("AdsButtoncalling");
}

// Only methods are listed, no fields: scene data can bind to this component's actions but sets no
// values on it through this list.
void AdsButtoncalling::reflect(TypeBuilder<AdsButtoncalling>& t) {
  // The strings repeat the member names letter for letter, odd spellings included, such as
  // ShowRewardeAd and the all lower-case showfbinterstitial. Tidying one up here would cut off
  // data that still uses the old spelling.
  t.method("HideBanner", &AdsButtoncalling::HideBanner)
      .method("ShowBanner", &AdsButtoncalling::ShowBanner)
      .method("ShowInterstitial", &AdsButtoncalling::ShowInterstitial)
      .method("ShowApplovin", &AdsButtoncalling::ShowApplovin)
      .method("ShowChartBoost", &AdsButtoncalling::ShowChartBoost)
      .method("ShowZelvoAd", &AdsButtoncalling::ShowZelvoAd)
      .method("showfbinterstitial", &AdsButtoncalling::showfbinterstitial)
      .method("ShowRewardeAd", &AdsButtoncalling::ShowRewardeAd)
      .method("ShowApplovinRewardeAd", &AdsButtoncalling::ShowApplovinRewardeAd)
      .method("ShowZelvoRewardeAd", &AdsButtoncalling::ShowZelvoRewardeAd)
      .method("ShowFB_RewardedVideo", &AdsButtoncalling::ShowFB_RewardedVideo)
      .method("ShowZelvoBanner", &AdsButtoncalling::ShowZelvoBanner)
      .method("ShowAdmobBanner", &AdsButtoncalling::ShowAdmobBanner)
      .method("ShowFBBanner", &AdsButtoncalling::ShowFBBanner)
      .method("OnAdmobToggle", &AdsButtoncalling::OnAdmobToggle)
      .method("OnZelvoToggle", &AdsButtoncalling::OnZelvoToggle)
      .method("OnApplovinToggle", &AdsButtoncalling::OnApplovinToggle)
      .method("OnChartboostToggle", &AdsButtoncalling::OnChartboostToggle)
      .method("OnFacebookToggle", &AdsButtoncalling::OnFacebookToggle)
      .method("NextScene", &AdsButtoncalling::NextScene)
      .method("PrevScene", &AdsButtoncalling::PrevScene);
}

// Lists the settings that scene data supplies and the actions it may bind. Working state such as
// isLoaded_RewardAd_FB and didClose_Reward is left out, because the callbacks keep it while the
// game runs. A new setting has to be added here as well as in the class, or scene data cannot
// reach it.
void AdsManager::reflect(TypeBuilder<AdsManager>& t) {
  // The rewarded code shows how these values act. Each Enable_ flag it tests makes that network's
  // functions return at once, so a network switched off is neither asked, loaded nor shown.
  // TestAdsEnable replaces admob_Rewarded_AndroidId with the test unit, while the Zelvo and FB
  // rewarded ids are used unchanged. The PrivacyPloicyURL strings match their members' spelling
  // and have to stay in step with the data.
  t.field("splashScreen", &AdsManager::splashScreen)
      .field("splashDeactiveTime", &AdsManager::splashDeactiveTime)
      .field("FB_BannerAdViewPosition", &AdsManager::FB_BannerAdViewPosition)
      .field("Admob_BannerPosition", &AdsManager::Admob_BannerPosition)
      .field("zelvo_BannerPosition", &AdsManager::zelvo_BannerPosition)
      .field("Enable_FaceBookAdNetwork", &AdsManager::Enable_FaceBookAdNetwork)
      .field("Enable_AdmobAdNetwork", &AdsManager::Enable_AdmobAdNetwork)
      .field("Enable_ZelvoAdNetwork", &AdsManager::Enable_ZelvoAdNetwork)
      .field("Enable_ApplovinAdNetwork", &AdsManager::Enable_ApplovinAdNetwork)
      .field("Enable_ChartboostAdNetwork", &AdsManager::Enable_ChartboostAdNetwork)
      .field("EnableFaceBook_Banner", &AdsManager::EnableFaceBook_Banner)
      .field("EnableAdmob_Banner", &AdsManager::EnableAdmob_Banner)
      .field("EnableZelvo_Banner", &AdsManager::EnableZelvo_Banner)
      .field("admob_Android_appId", &AdsManager::admob_Android_appId)
      .field("AdmobBanner_Android_Id", &AdsManager::AdmobBanner_Android_Id)
      .field("admob_Interstitial_AndroidId", &AdsManager::admob_Interstitial_AndroidId)
      .field("admob_Rewarded_AndroidId", &AdsManager::admob_Rewarded_AndroidId)
      .field("chartboost_Android_Appid", &AdsManager::chartboost_Android_Appid)
      .field("chartboost_Android_App_Signature", &AdsManager::chartboost_Android_App_Signature)
      .field("ZelvoAd_AndroidId", &AdsManager::ZelvoAd_AndroidId)
      .field("Zelvo_Android_Banner_PlacementId", &AdsManager::Zelvo_Android_Banner_PlacementId)
      .field("Zelvo_Android_Video_PlacementId", &AdsManager::Zelvo_Android_Video_PlacementId)
      .field("Zelvo_Android_RewardVideo_PlacementId",
             &AdsManager::Zelvo_Android_RewardVideo_PlacementId)
      .field("FB_Banner_AndroidID", &AdsManager::FB_Banner_AndroidID)
      .field("FB_Interstitial_AndroidID", &AdsManager::FB_Interstitial_AndroidID)
      .field("FB_RewardedVideo_AndroidID", &AdsManager::FB_RewardedVideo_AndroidID)
      .field("applovinAndroidKey", &AdsManager::applovinAndroidKey)
      .field("rateUsLink_Android", &AdsManager::rateUsLink_Android)
      .field("moreAppsLink_Android", &AdsManager::moreAppsLink_Android)
      .field("PrivacyPloicyURL_Android", &AdsManager::PrivacyPloicyURL_Android)
      .field("admob_IOS_appId", &AdsManager::admob_IOS_appId)
      .field("admobBanner_IOS_Id", &AdsManager::admobBanner_IOS_Id)
      .field("admob_Interstitial_IOSId", &AdsManager::admob_Interstitial_IOSId)
      .field("admob_Rewarded_IOSId", &AdsManager::admob_Rewarded_IOSId)
      .field("chartboost_IOS_Appid", &AdsManager::chartboost_IOS_Appid)
      .field("chartboost_IOS_App_Signature", &AdsManager::chartboost_IOS_App_Signature)
      .field("ZelvoAd_IOSId", &AdsManager::ZelvoAd_IOSId)
      .field("Zelvo_IOS_Banner_PlacementId", &AdsManager::Zelvo_IOS_Banner_PlacementId)
      .field("Zelvo_IOS_Video_PlacementId", &AdsManager::Zelvo_IOS_Video_PlacementId)
      .field("Zelvo_IOS_RewardVideo_PlacementId", &AdsManager::Zelvo_IOS_RewardVideo_PlacementId)
      .field("FB_Banner_IOSID", &AdsManager::FB_Banner_IOSID)
      .field("FB_Interstitial_IOSID", &AdsManager::FB_Interstitial_IOSID)
      .field("FB_RewardedVideo_IOSID", &AdsManager::FB_RewardedVideo_IOSID)
      .field("applovinIOSKey", &AdsManager::applovinIOSKey)
      .field("rateUsLink_IOS", &AdsManager::rateUsLink_IOS)
      .field("moreAppsLink_IOS", &AdsManager::moreAppsLink_IOS)
      .field("PrivacyPloicyURL_IOS", &AdsManager::PrivacyPloicyURL_IOS)
      .field("GDPRDialoge", &AdsManager::GDPRDialoge)
      .field("RewardedVideoActive", &AdsManager::RewardedVideoActive)
      .field("TestAdsEnable", &AdsManager::TestAdsEnable)
      .field("debugLogEnable", &AdsManager::debugLogEnable)
      .method("SetGDPRActivation", &AdsManager::SetGDPRActivation)
      .method("RateUs", &AdsManager::RateUs)
      .method("MoreApps", &AdsManager::MoreApps)
      .method("PrivacyPolicy", &AdsManager::PrivacyPolicy)
      .method("ShowBanner", &AdsManager::ShowBanner)
      .method("HideBanner", &AdsManager::HideBanner);
}

// The handler is an override of AppLovinEventReceiver and is also listed by name, so it can be
// reached through the interface or through its string. Renaming the C++ method leaves the second
// way intact only if this string is kept.
void ApplovinCustomEvents::reflect(TypeBuilder<ApplovinCustomEvents>& t) {
  t.method("onAppLovinEventReceived", &ApplovinCustomEvents::onAppLovinEventReceived);
}

}  // namespace sky
