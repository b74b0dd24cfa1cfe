#include "app/autopilot/ad_screen.h"

#include "platform/adnet/ad_overlay.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/core/engine.h"
#include "platform/replay/replay_recorder.h"

namespace sky::autopilot {

namespace {

// Looks the sandbox up each time: the ads manager may bring it in later.
class SandboxAds : public AdScreen {
 public:
  explicit SandboxAds(Engine& engine) : engine_(engine) {}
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
    return !open.empty() && open.back().kind == "rewarded";
  }
  double videoSeconds() const override {
    AdSandbox* s = AdSandbox::current();
    return s != nullptr ? s->videoSeconds : 0.0;
  }
  void closeTop() override {
    // A press between frames: a recording keeps it to press it again in its place.
    if (auto* r = engine_.service<replay::Recorder>()) r->noteAdClose();
    if (AdSandbox* s = AdSandbox::current()) s->overlays().closeTop(AdAction::CloseButton);
  }

 private:
  Engine& engine_;
};

}  // namespace

std::unique_ptr<AdScreen> adScreenOf(Engine& engine) { return std::make_unique<SandboxAds>(engine); }

}  // namespace sky::autopilot
