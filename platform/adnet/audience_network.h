#pragma once
// Facebook Audience Network client library (sandbox): ad objects with callback members. An ad
// object is registered with a scene object that hosts its callbacks: once that object is gone
// (its scene unloaded), the callbacks are no longer called. A disposed object hears nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/ref.h"

namespace sky {
class AdOverlayHost;
class SceneObject;
}  // namespace sky

namespace sky::fban {

class AudienceNetworkAds {
 public:
  static void initialize();
};

enum class AdPosition { Custom = 0, Top = 1, Bottom = 2 };
const char* positionName(AdPosition p);

struct AdSize {
  int height = 50;
  static AdSize bannerHeight50() { return AdSize{50}; }
};

// What every FB ad object shares: the callback host, disposal, keeping itself alive while a
// callback runs.
class AdBase {
 public:
  virtual ~AdBase() = default;
  // Callbacks reach the game only while this object lives.
  void registerAdForCallbacks(SceneObject& host);
  bool isValid() const { return loaded_ && !disposed_; }
  bool disposed() const { return disposed_; }
  const std::string& placementId() const { return placement_; }
  // Registered, and its host object still in a scene.
  bool callbacksReachGame() const;

 protected:
  explicit AdBase(std::string placement) : placement_(std::move(placement)) {}
  std::string placement_;
  Ref<SceneObject> host_;
  bool hostSet_ = false;
  bool loaded_ = false;
  bool disposed_ = false;
  unsigned generation_ = 0;
  int overlay_ = 0;
  std::weak_ptr<AdOverlayHost> overlayHost_;
};

class AdView : public AdBase, public std::enable_shared_from_this<AdView> {
 public:
  static std::shared_ptr<AdView> create(const std::string& placementId, AdSize size);
  std::function<void()> AdViewDidLoad;
  std::function<void(const std::string&)> AdViewDidFailWithError;
  std::function<void()> AdViewWillLogImpression;
  std::function<void()> AdViewDidClick;

  void loadAd();
  // Puts the loaded banner on screen at a position.
  bool show(AdPosition position);
  void dispose();

  AdView(std::string placement, AdSize size) : AdBase(std::move(placement)), size_(size) {}
  ~AdView() override;

 private:
  void removeStrip();
  AdSize size_;
};

class InterstitialAd : public AdBase, public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create(const std::string& placementId);
  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string&)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;
  std::function<void()> interstitialAdActivityDestroyed;

  void loadAd();
  bool show();
  void dispose();

  explicit InterstitialAd(std::string placement) : AdBase(std::move(placement)) {}
  ~InterstitialAd() override;
};

class RewardedVideoAd : public AdBase, public std::enable_shared_from_this<RewardedVideoAd> {
 public:
  // rewardData empty: no server-side reward validation (neither validation callback runs).
  static std::shared_ptr<RewardedVideoAd> create(const std::string& placementId,
                                                 const std::string& rewardData = {});
  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string&)> RewardedVideoAdDidFailWithError;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClick;
  std::function<void()> RewardedVideoAdDidSucceed;  // reward validated by the server
  std::function<void()> RewardedVideoAdDidFail;     // not validated
  std::function<void()> RewardedVideoAdDidClose;
  std::function<void()> rewardedVideoAdActivityDestroyed;

  void loadAd();
  bool show();
  void dispose();

  RewardedVideoAd(std::string placement, std::string rewardData)
      : AdBase(std::move(placement)), rewardData_(std::move(rewardData)) {}
  ~RewardedVideoAd() override;

 private:
  std::string rewardData_;
};

}  // namespace sky::fban
