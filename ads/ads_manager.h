#pragma once
// AdsManager: the one object through which the game shows ads. It carries the five networks'
// configuration, asks the data-consent question once, starts the networks, and tries the
// networks for each format in that format's fixed order. Reached through AdsManager::instance().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/adnet/admob.h"
#include "platform/adnet/audience_network.h"
#include "platform/adnet/zelvo_ads.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/data/reflect.h"

namespace sky {

class ZelvoAdsEventListener;
class PreferenceStore;

enum class AdNetworkPriorities { Admob = 0, Zelvo = 1, chartboost = 2, facebook = 3, applovin = 4 };

class AdsManager : public Component {
 public:
  static void reflect(TypeBuilder<AdsManager>& t);

  // --- access ---
  // The manager; creates it from the "Adsmanager" template when there is none. Writes one of
  // its two lines on every call. nullptr only when the template cannot be created.
  static AdsManager* instance();
  static Ref<AdsManager> Instance;
  // The process-wide state (Instance and the ad objects), for a test that starts a fresh
  // engine; the game never calls it.
  static void resetProcessState();

  // The ad objects the kit creates itself; one copy for the process.
  static std::shared_ptr<admob::BannerView> admob_BannerView;
  static std::shared_ptr<admob::InterstitialAd> admob_Interstitial;
  static std::shared_ptr<admob::RewardedAd> admob_RewardAd;
  static std::shared_ptr<fban::AdView> adView_FBbanner;
  static std::shared_ptr<fban::InterstitialAd> interstitialAd_FB;
  static std::shared_ptr<fban::RewardedVideoAd> rewardedVideoAd_FB;

  // --- configuration (scene data) ---
  Ref<SceneObject> splashScreen;
  float splashDeactiveTime = 3.0f;
  fban::AdPosition FB_BannerAdViewPosition = fban::AdPosition::Top;
  admob::AdPosition Admob_BannerPosition = admob::AdPosition::Top;
  zelvo::BannerPosition zelvo_BannerPosition = zelvo::BannerPosition::TopCenter;
  bool Enable_FaceBookAdNetwork = true;
  bool Enable_AdmobAdNetwork = true;
  bool Enable_ZelvoAdNetwork = true;
  bool Enable_ApplovinAdNetwork = true;
  bool Enable_ChartboostAdNetwork = true;
  bool EnableFaceBook_Banner = true;
  bool EnableAdmob_Banner = true;
  bool EnableZelvo_Banner = true;

  std::string admob_Android_appId;
  std::string AdmobBanner_Android_Id;
  std::string admob_Interstitial_AndroidId;
  std::string admob_Rewarded_AndroidId;
  std::string chartboost_Android_Appid;
  std::string chartboost_Android_App_Signature;
  std::string ZelvoAd_AndroidId;
  std::string Zelvo_Android_Banner_PlacementId = "Banner";
  std::string Zelvo_Android_Video_PlacementId = "video";
  std::string Zelvo_Android_RewardVideo_PlacementId = "rewardedVideo";
  std::string FB_Banner_AndroidID;
  std::string FB_Interstitial_AndroidID;
  std::string FB_RewardedVideo_AndroidID;
  // Placeholder of the app's AppLovin SDK key (86 characters); the real key goes into the
  // scene data. No operation reads it.
  std::string applovinAndroidKey = kAppLovinKeyPlaceholder;
  std::string rateUsLink_Android;
  std::string moreAppsLink_Android;
  // Placeholder link; the real privacy-policy document is set in the scene data.
  std::string PrivacyPloicyURL_Android = kPrivacyPolicyPlaceholder;

  std::string admob_IOS_appId;
  std::string admobBanner_IOS_Id;
  std::string admob_Interstitial_IOSId;
  std::string admob_Rewarded_IOSId;
  std::string chartboost_IOS_Appid;
  std::string chartboost_IOS_App_Signature;
  std::string ZelvoAd_IOSId;
  std::string Zelvo_IOS_Banner_PlacementId = "Banner";
  std::string Zelvo_IOS_Video_PlacementId = "video";
  std::string Zelvo_IOS_RewardVideo_PlacementId = "rewardedVideo";
  std::string FB_Banner_IOSID;
  std::string FB_Interstitial_IOSID;
  std::string FB_RewardedVideo_IOSID;
  std::string applovinIOSKey = kAppLovinKeyPlaceholder;
  std::string rateUsLink_IOS;
  std::string moreAppsLink_IOS;
  std::string PrivacyPloicyURL_IOS = kPrivacyPolicyPlaceholder;

  Ref<SceneObject> GDPRDialoge;
  bool RewardedVideoActive = false;
  bool TestAdsEnable = false;
  bool debugLogEnable = false;

  // --- working state ---
  Ref<ZelvoAdsEventListener> zelvoAdEventListener;
  bool FaceBookBannerLoaded = false;
  bool AdmobBannerLoaded = false;
  bool ZelvoBannerLoaded = false;
  bool isLoaded_Interstitial_FB = false;
  bool didClose = false;
  bool isLoaded_RewardAd_FB = false;
  bool didClose_Reward = false;

  // --- start-up and consent ---
  void SetGDPRActivation(bool isAgree);
  void InitAllAds();
  void SplashDeActive();
  void InitZelvoAd();
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

  // --- interstitials ---
  void ShowInterstitial_Admob();
  void ShowAppLovin();
  void ShowChartBoost();
  void ShowZelvoAd();
  void ShowInterstitial_FB();
  void Show_Priority_InterStitialAd(AdNetworkPriorities priorityNetwork);
  void LoadInterstitial_FB();

  // --- rewarded videos ---
  bool CheckRewardedVideoIsAvailable();
  void ShowRewardedVideo();
  bool Check_ApplovinRewardedVideo();
  bool Check_Admob_RewardAd();
  bool Check_Zelvo_RewardAd();
  bool Check_FB_RewardedVideo();
  void ShowApplovinRewardedVideo();
  void ShowAdmob_RewardAd();
  void ShowZelvo_RewardAd();
  void Show_FB_RewardedVideo();
  void LoadRewardedVideo_FB();

  // --- banners ---
  void InitializeBanner();
  void ShowBanner(float delay);
  void HideBanner();
  void LoadBanner_FB();
  void Show_Banner_FB(bool isShow);
  void ShowAdmob_Banner();
  // The caller starts these on the host it chooses.
  DelayedRoutine Show_Zelvo_BannerWhenReady();
  DelayedRoutine DestroyAllAds();

  // Diagnostics: written only while debugLogEnable is on.
  void debugLog(std::string_view line) const;
  // "GDPRPolicy" as the kit understands it: -1 not asked, 0 declined, 1 agreed. A value the
  // kit never writes (a damaged store) counts as not asked.
  int32_t consentState() const;
  // The "npa" extra of every AdMob request.
  std::string npaValue() const { return consentState() == 1 ? "0" : "1"; }
  bool inEditor() const;

  void onCreate() override;
  void onEnable() override;
  void onFirstFrame() override;

  static constexpr const char* kConsentKey = "GDPRPolicy";
  static constexpr const char* kAppLovinKeyPlaceholder =
      "APPLOVIN-SDK-KEY-PLACEHOLDER-set-the-real-86-character-key-in-scene-data-0000000000000";
  static constexpr const char* kPrivacyPolicyPlaceholder = "https://example.com/skybus/privacy-policy";
  static constexpr const char* kAdmobTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* kAdmobTestRewarded = "ca-app-pub-3940256099942544/5224354917";
  static constexpr const char* kAdmobTestBanner = "ca-app-pub-3940256099942544/6300978111";

 private:
  void RequestInterstitial_Admob();
  void InitApplovin();
  void InitApplovinRewardedVideo();
  void Request_Admob_RewardAdVideo();
  void RequestBanner_Admob();
  void HideAdmob_Banner();
  void Show_ZelvoBanner(bool isShow);
  DelayedRoutine showBannerAfter(float delay);
  static DelayedRoutine zelvoBannerWhenReady(Ref<AdsManager> self);

  // From HideBanner until the next ShowBanner step no path shows a banner: one that loads
  // late must not cover a level's timer and buttons.
  bool bannersHidden_ = false;
  // The Zelvo banner poll that runs now, if any: there is at most one.
  struct ZelvoPoll;
  ZelvoPoll* zelvoPoll_ = nullptr;

  PreferenceStore& store() const;
  admob::AdRequest admobRequest() const;
  void afterConsent();
  // The consent calls of Chartboost, AppLovin and the Zelvo network for an answer.
  void tellNetworksConsent(bool isAgree);
  void openLink(const std::string& url);
  // Runs fn after `seconds` of game time, hosted by the manager.
  void invokeLater(float seconds, void (AdsManager::*fn)());
  // Callbacks for an FB object: run only while this manager lives, and mark the object as
  // "in its own callback" meanwhile (see releaseFbAd).
  std::function<void()> fbCallback(const void* ad, std::function<void(AdsManager&)> fn);
  std::function<void(const std::string&)> fbErrorCallback(
      const void* ad, std::function<void(AdsManager&, const std::string&)> fn);
};

}  // namespace sky
