/*
 * Answers the autopilot's questions from the current AdSandbox, taking the last entry of its
 * overlay list as the top one. It keeps no state: without a sandbox it reports no ad and zero
 * video seconds, and closing does nothing.
 */
#include "app/autopilot/ad_screen.h"

#include "platform/adnet/ad_overlay.h"
#include "platform/adnet/ad_sandbox.h"

namespace sky::autopilot {

namespace {

// Looks the sandbox up each time: the ads manager may bring it in later.
class SandboxAds : public AdScreen {
 public:
  int overlayShown() const override {
    AdSandbox* s = AdSandbox::current();
    if (s == nullptr) return 0;
    const auto open = s->overlays().overlays();
    return open.empty() ? 0 : open.back().id;
  }
  bool topIsRewarded() const override {
    AdSandbox* s = AdSandbox::current();
    if (s == nullptr) return false;
    const auto open = s->overlays().overlays();
    // The empty test must come first, since back() on an empty list is undefined.
    return !open.empty() && open.back().kind == "rewarded";
  }
  double videoSeconds() const override {
    AdSandbox* s = AdSandbox::current();
    return s != nullptr ? s->videoSeconds : 0.0;
  }
  void closeTop() override {
    if (AdSandbox* s = AdSandbox::current()) s->overlays().closeTop(AdAction::CloseButton);
  }
};

}  // namespace

// The engine is not needed, and this may be called before any sandbox exists.
std::unique_ptr<AdScreen> adScreenOf(Engine&) { return std::make_unique<SandboxAds>(); }

}  // namespace sky::autopilot
