#include "app/autopilot/ad_screen.h"

namespace sky::autopilot {

namespace {
// Until the ad networks are part of the build nothing covers the game.
class NoAds : public AdScreen {
 public:
  bool overlayShown() const override { return false; }
  void closeTop() override {}
};
}  // namespace

std::unique_ptr<AdScreen> adScreenOf(Engine&) { return std::make_unique<NoAds>(); }

}  // namespace sky::autopilot
