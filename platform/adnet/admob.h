/*
 * Declares interstitial, rewarded and banner ads as shared objects with event members of their
 * own. A game makes an ad through its static create, subscribes to its events, passes loadAd a
 * request put together by AdRequest::Builder, and then calls show. A banner needs no show call
 * unless it was hidden. Load and display state sits in each object, which refers to the overlay
 * host weakly and so does not keep it alive.
 */
#pragma once
// AdMob client library (sandbox): ad objects that carry their own events. Each event hands
// its handlers the sending object and an event record. Events arrive on the main thread from
// the sandbox; an object that was destroyed, or that nobody holds any more, hears nothing.
#include <map>
#include <memory>
#include <string>

#include "platform/core/event.h"

namespace sky {
class AdOverlayHost;
}

namespace sky::admob {

// One record type serves different events, so a handler should read just the fields that belong to
// its event. A field nobody filled is an empty string or 0.0.
struct AdArgs {
  std::string message;     // failures
  std::string rewardType;  // user earned the reward
  double rewardAmount = 0.0;
};
using AdEvent = Event<const void*, const AdArgs&>;

class AdRequest {
 public:
  class Builder {
   public:
    // Adding a key twice keeps the later value. Returning the builder allows calls to be chained.
    Builder& addExtra(const std::string& key, const std::string& value) {
      extras_[key] = value;
      return *this;
    }
    // Passes a copy of the extras, so the builder can be used again and later addExtra calls leave
    // this request unchanged.
    AdRequest build() const { return AdRequest(extras_); }

   private:
    std::map<std::string, std::string> extras_;
  };
  AdRequest() = default;
  const std::map<std::string, std::string>& extras() const { return extras_; }

 private:
  // Private, so a request with extras comes from the Builder, which may call this as a nested
  // class.
  explicit AdRequest(std::map<std::string, std::string> e) : extras_(std::move(e)) {}
  std::map<std::string, std::string> extras_;
};

enum class AdPosition { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4,
                        BottomRight = 5, Center = 6 };
const char* positionName(AdPosition p);

struct AdSize {
  // smartBanner puts -1 here to mean full screen width, so check for it before doing arithmetic on
  // the width.
  int width = 320;
  int height = 50;
  // Full screen width, height chosen by the network.
  static AdSize smartBanner() { return AdSize{-1, 50}; }
};

class MobileAds {
 public:
  static void initialize(const std::string& appId);
};

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> create(const std::string& adUnitId);
  AdEvent onAdLoaded, onAdFailedToLoad, onAdOpening, onAdClosed, onAdLeavingApplication;

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  void show();
  void destroy();
  const std::string& adUnitId() const { return unit_; }
  // Overlay id 0 means that nothing is on screen.
  bool showing() const { return overlay_ != 0; }
  bool destroyed() const { return destroyed_; }

  // Public, but an ad built without a shared_ptr owner cannot use shared_from_this; go through
  // create.
  explicit InterstitialAd(std::string unit) : unit_(std::move(unit)) {}
  ~InterstitialAd();

 private:
  std::string unit_;
  unsigned generation_ = 0;
  bool loaded_ = false;
  bool destroyed_ = false;
  int overlay_ = 0;
  std::weak_ptr<AdOverlayHost> host_;
};

// Unlike the other two ad types this one has no destroy, so a holder gives it up by releasing its
// pointer.
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  static std::shared_ptr<RewardedAd> create(const std::string& adUnitId);
  AdEvent onAdLoaded, onAdFailedToLoad, onAdOpening, onAdFailedToShow, onUserEarnedReward,
      onAdClosed;

  void loadAd(const AdRequest& request);
  bool isLoaded() const;
  void show();
  const std::string& adUnitId() const { return unit_; }

  explicit RewardedAd(std::string unit) : unit_(std::move(unit)) {}
  ~RewardedAd();

 private:
  std::string unit_;
  unsigned generation_ = 0;
  bool loaded_ = false;
  int overlay_ = 0;
  std::weak_ptr<AdOverlayHost> host_;
};

class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  static std::shared_ptr<BannerView> create(const std::string& adUnitId, AdSize size,
                                            AdPosition position);
  AdEvent onAdLoaded, onAdFailedToLoad, onAdOpening, onAdClosed, onAdLeavingApplication;

  // Shown as soon as it has loaded unless hidden.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  void destroy();
  bool destroyed() const { return destroyed_; }
  const std::string& adUnitId() const { return unit_; }

  BannerView(std::string unit, AdSize size, AdPosition position)
      : unit_(std::move(unit)), size_(size), position_(position) {}
  ~BannerView();

 private:
  void removeStrip();
  std::string unit_;
  AdSize size_;
  AdPosition position_;
  unsigned generation_ = 0;
  bool hidden_ = false;
  bool destroyed_ = false;
  int strip_ = 0;
  std::weak_ptr<AdOverlayHost> host_;
};

}  // namespace sky::admob
