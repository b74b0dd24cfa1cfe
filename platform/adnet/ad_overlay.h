#pragma once
// Where the sandbox networks put what they show: full-screen ads (a stack of overlays, the top
// one takes the taps) and banner strips. The headless stack below keeps the state only; a UI
// backed host draws the same state with real objects.
#include <functional>
#include <string>
#include <vector>

namespace sky {

// What a person did to a full-screen ad.
enum class AdAction { Click, CloseButton, Back };

struct AdOverlayInfo {
  int id = 0;
  std::string network;
  std::string kind;  // "interstitial", "rewarded"
};

struct AdBannerInfo {
  int id = 0;
  std::string network;
  std::string position;  // "top", "bottom-left", ...
  float height = 0.0f;
  bool visible = false;
};

class AdOverlayHost {
 public:
  using ActionFn = std::function<void(AdAction)>;
  virtual ~AdOverlayHost() = default;

  // Opens a full-screen ad on top of everything; onAction hears clicks and the close (after a
  // CloseButton or Back the overlay is gone and onAction is not called again).
  virtual int open(const std::string& network, const std::string& kind, ActionFn onAction) = 0;
  // Acts on an open overlay; false when there is none with that id.
  virtual bool act(int id, AdAction action) = 0;
  // The close button of the top overlay (also what the back key does, with Back).
  bool closeTop(AdAction how = AdAction::CloseButton);
  // Removes an overlay without telling its network (the ad object was destroyed).
  virtual void dismiss(int id) = 0;
  virtual std::vector<AdOverlayInfo> overlays() const = 0;

  virtual int addBanner(const std::string& network, const std::string& position, float height) = 0;
  virtual void setBannerVisible(int id, bool visible) = 0;
  virtual void setBannerPosition(int id, const std::string& position) = 0;
  virtual void removeBanner(int id) = 0;
  virtual std::vector<AdBannerInfo> banners() const = 0;
};

// The plain host: state only, nothing drawn.
class AdOverlayStack : public AdOverlayHost {
 public:
  int open(const std::string& network, const std::string& kind, ActionFn onAction) override;
  bool act(int id, AdAction action) override;
  void dismiss(int id) override;
  std::vector<AdOverlayInfo> overlays() const override;

  int addBanner(const std::string& network, const std::string& position, float height) override;
  void setBannerVisible(int id, bool visible) override;
  void setBannerPosition(int id, const std::string& position) override;
  void removeBanner(int id) override;
  std::vector<AdBannerInfo> banners() const override;

 protected:
  // Hooks for a host that draws: called after the state changed.
  virtual void overlaysChanged() {}
  virtual void bannersChanged() {}

 private:
  struct Open {
    AdOverlayInfo info;
    ActionFn onAction;
  };
  std::vector<Open> open_;
  std::vector<AdBannerInfo> banners_;
  int nextId_ = 1;
};

}  // namespace sky
