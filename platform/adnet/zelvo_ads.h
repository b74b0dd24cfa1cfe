#pragma once
// The Zelvo ad network's client library (sandbox). The network knows a fixed list of
// placements (its dashboard: "video", "rewardedVideo", "Banner" unless a test sets others);
// initialising loads every placement that is not ready. Results go to the registered
// listeners; a listener that is gone hears nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sky {
class AdSandbox;
enum class AdFormat;
}  // namespace sky

namespace sky::zelvo {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* showResultName(ShowResult r);

class ZelvoAdsListener {
 public:
  virtual ~ZelvoAdsListener() = default;
  virtual void OnZelvoAdsReady(const std::string& placementId) = 0;
  virtual void OnZelvoAdsDidError(const std::string& message) = 0;
  virtual void OnZelvoAdsDidStart(const std::string& placementId) = 0;
  virtual void OnZelvoAdsDidFinish(const std::string& placementId, ShowResult result) = 0;
};

class MetaData {
 public:
  explicit MetaData(std::string category) : category_(std::move(category)) {}
  void set(const std::string& key, const std::string& value) { entries_[key] = value; }
  const std::string& category() const { return category_; }
  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::string category_;
  std::map<std::string, std::string> entries_;
};

enum class BannerPosition { TopLeft = 0, TopCenter = 1, TopRight = 2, BottomLeft = 3,
                            BottomCenter = 4, BottomRight = 5, Center = 6 };
const char* positionName(BannerPosition p);

class ZelvoAds {
 public:
  static void addListener(const std::shared_ptr<ZelvoAdsListener>& listener);
  static void initialize(const std::string& gameId, bool testMode);
  static bool isInitialized();
  static bool isReady(const std::string& placementId);
  static void show(const std::string& placementId);
  static void setMetaData(const MetaData& meta);
  // The dashboard's placements and what each holds (sandbox set-up).
  static void setPlacements(AdSandbox& sandbox, const std::map<std::string, AdFormat>& placements);
};

class Banner {
 public:
  static void setPosition(BannerPosition position);
  // Loads the placement's banner into the banner view and shows it (when the placement is
  // ready); without a placement, shows the banner already loaded.
  static void show(const std::string& placementId);
  static void show();
  static void hide(bool destroy = false);
  static bool isLoaded();
};

}  // namespace sky::zelvo
