/*
 * Implements banner, interstitial and rewarded video objects that share the state in AdBase.
 * loadAd starts a numbered load whose answer sets loaded_; show needs that flag and puts a strip
 * or overlay on screen, and user actions come back through the overlay's handler. Callbacks pass
 * through call, which drops them if the ad is disposed or its host is missing, so
 * registerAdForCallbacks must run before the first callback is due. dispose ends an ad for good:
 * later loads and shows do nothing beyond being recorded.
 */
#include "platform/adnet/audience_network.h"

#include "platform/adnet/ad_sandbox.h"
#include "platform/core/scene_object.h"

namespace sky::fban {

namespace {
constexpr const char* kNet = adnet::kFacebook;

// Does nothing without a current sandbox, so the create functions still return an object then.
void record(std::string_view call, std::vector<std::string> args = {}) {
  if (AdSandbox* s = AdSandbox::current()) s->record(kNet, call, std::move(args));
}

// Runs a callback member with the ad kept alive, on a copy so that the callback may dispose
// the ad or replace its own callbacks.
template <class T, class... A>
void call(const std::shared_ptr<T>& self, std::function<void(A...)> T::*member, A... args) {
  // Tested when the callback runs, not when it was posted, so disposing the ad or losing the host
  // in between silences it.
  if (self->disposed() || !self->callbacksReachGame()) return;
  auto fn = (*self).*member;
  if (fn) fn(args...);
}
}  // namespace

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Custom: return "custom";
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
  }
  // Reached for a value outside the enumerators, such as an integer 7 cast to AdPosition.
  return "top";
}

void AudienceNetworkAds::initialize() { record("initialize"); }

void AdBase::registerAdForCallbacks(SceneObject& host) {
  // Registering again replaces the earlier host.
  host_ = refTo(&host);
  hostSet_ = true;
}

bool AdBase::callbacksReachGame() const {
  // An ad that was never registered gets no callbacks, and no error reports it.
  return hostSet_ && host_ && host_->scene() != nullptr;
}

// --- banner ---

std::shared_ptr<AdView> AdView::create(const std::string& placementId, AdSize size) {
  record("banner.create", {placementId, std::to_string(size.height)});
  return std::make_shared<AdView>(placementId, size);
}

AdView::~AdView() { removeStrip(); }

void AdView::removeStrip() {
  // If the host is already gone there is no strip left to remove. The id is cleared either way, so
  // a second call does nothing.
  if (auto h = overlayHost_.lock(); h && overlay_ != 0) h->removeBanner(overlay_);
  overlay_ = 0;
}

void AdView::loadAd() {
  record("banner.load", {placement_});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || disposed_) return;
  // Starting another load makes the answer to an earlier one stale. The first load takes number 1;
  // its answer moves the counter to 2, so a repeat carrying 1 no longer matches.
  const unsigned gen = ++generation_;
  // The callback owns the ad, so the game may drop its pointer while the load is pending.
  s->load(kNet, AdFormat::Banner, [self = shared_from_this(), gen](bool ok, const std::string& err) {
    if (self->generation_ != gen) return;
    ++self->generation_;  // one answer per load: a repeated one is dropped
    // A failed reload also clears the flag left by an earlier success, and show then returns
    // false.
    self->loaded_ = ok;
    if (ok) {
      call(self, &AdView::AdViewDidLoad);
    } else {
      // The types are spelled out because err alone would deduce std::string, which conflicts with
      // the const std::string& in the member's type.
      call<AdView, const std::string&>(self, &AdView::AdViewDidFailWithError, err);
    }
  });
}

bool AdView::show(AdPosition position) {
  record("banner.show", {placement_, positionName(position)});
  AdSandbox* s = AdSandbox::current();
  // A refused show returns false and leaves a strip that is already up as it is.
  if (s == nullptr || disposed_ || !loaded_) return false;
  // The first show adds the strip and reports one impression. Later shows move the same strip and
  // report none.
  if (overlay_ == 0) {
    // Remembered so that removeStrip reaches the host that holds this strip, even if another
    // sandbox is current by then.
    overlayHost_ = s->overlayHost();
    overlay_ = s->overlays().addBanner(kNet, positionName(position), static_cast<float>(size_.height));
    // Posted, so the handler is not run from inside show.
    s->post([self = shared_from_this()] { call(self, &AdView::AdViewWillLogImpression); });
  } else {
    s->overlays().setBannerPosition(overlay_, positionName(position));
  }
  s->overlays().setBannerVisible(overlay_, true);
  return true;
}

void AdView::dispose() {
  record("banner.dispose", {placement_});
  disposed_ = true;
  loaded_ = false;
  // Makes the answer to a pending load stale; otherwise it would set loaded_ again on a disposed
  // ad.
  ++generation_;
  removeStrip();
}

// --- interstitial ---

std::shared_ptr<InterstitialAd> InterstitialAd::create(const std::string& placementId) {
  record("interstitial.create", {placementId});
  return std::make_shared<InterstitialAd>(placementId);
}

InterstitialAd::~InterstitialAd() {
  if (auto h = overlayHost_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
}

void InterstitialAd::loadAd() {
  record("interstitial.load", {placement_});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || disposed_) return;
  const unsigned gen = ++generation_;
  s->load(kNet, AdFormat::Interstitial,
          [self = shared_from_this(), gen](bool ok, const std::string& err) {
            if (self->generation_ != gen) return;
            ++self->generation_;  // one answer per load: a repeated one is dropped
            self->loaded_ = ok;
            if (ok) {
              call(self, &InterstitialAd::InterstitialAdDidLoad);
            } else {
              call<InterstitialAd, const std::string&>(
                  self, &InterstitialAd::InterstitialAdDidFailWithError, err);
            }
          });
}

bool InterstitialAd::show() {
  record("interstitial.show", {placement_});
  AdSandbox* s = AdSandbox::current();
  // loadAd may run while an ad is on screen and set loaded_ again, so the overlay id is tested
  // too: the next ad has to wait until this one closes.
  if (s == nullptr || disposed_ || !loaded_ || overlay_ != 0) return false;
  // A load pays for one showing. Another show needs another successful loadAd.
  loaded_ = false;
  overlayHost_ = s->overlayHost();
  auto self = shared_from_this();
  s->post([self] { call(self, &InterstitialAd::InterstitialAdWillLogImpression); });
  // The handler holds self, which keeps the ad alive for as long as the overlay keeps the handler.
  overlay_ = s->overlays().open(kNet, "interstitial", [self](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    // A click leaves the overlay open and its id in place; the other actions end the showing.
    if (a == AdAction::Click) {
      sb->post([self] { call(self, &InterstitialAd::InterstitialAdDidClick); });
      return;
    }
    // Cleared before the posted callbacks run, so a close handler can show again at once if a new
    // load has finished.
    self->overlay_ = 0;
    // The close button closes the ad, then its activity ends; the back key only ends it.
    sb->post([self, a] {
      if (a == AdAction::CloseButton) call(self, &InterstitialAd::InterstitialAdDidClose);
      call(self, &InterstitialAd::interstitialAdActivityDestroyed);
    });
  });
  return true;
}

void InterstitialAd::dispose() {
  record("interstitial.dispose", {placement_});
  // Set before the overlay is dismissed, so callbacks already posted are dropped by call when
  // their turn comes.
  disposed_ = true;
  loaded_ = false;
  ++generation_;
  if (auto h = overlayHost_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
  overlay_ = 0;
}

// --- rewarded video ---

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create(const std::string& placementId,
                                                         const std::string& rewardData) {
  record("rewarded.create", {placementId});
  return std::make_shared<RewardedVideoAd>(placementId, rewardData);
}

RewardedVideoAd::~RewardedVideoAd() {
  if (auto h = overlayHost_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
}

void RewardedVideoAd::loadAd() {
  record("rewarded.load", {placement_});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || disposed_) return;
  const unsigned gen = ++generation_;
  s->load(kNet, AdFormat::Rewarded,
          [self = shared_from_this(), gen](bool ok, const std::string& err) {
            // Same numbering as the other ad types: an answer counts if no newer load, earlier
            // answer or dispose has moved the counter.
            if (self->generation_ != gen) return;
            ++self->generation_;  // one answer per load: a repeated one is dropped
            self->loaded_ = ok;
            if (ok) {
              call(self, &RewardedVideoAd::RewardedVideoAdDidLoad);
            } else {
              call<RewardedVideoAd, const std::string&>(
                  self, &RewardedVideoAd::RewardedVideoAdDidFailWithError, err);
            }
          });
}

bool RewardedVideoAd::show() {
  record("rewarded.show", {placement_});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || disposed_ || !loaded_ || overlay_ != 0) return false;
  // Used up at the start of the showing, so closing the video early still costs the load.
  loaded_ = false;
  overlayHost_ = s->overlayHost();
  auto self = shared_from_this();
  s->post([self] { call(self, &RewardedVideoAd::RewardedVideoAdWillLogImpression); });
  const double opened = s->now();
  overlay_ = s->overlays().open(kNet, "rewarded", [self, opened](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    if (a == AdAction::Click) {
      sb->post([self] { call(self, &RewardedVideoAd::RewardedVideoAdDidClick); });
      return;
    }
    self->overlay_ = 0;
    // Measured at the moment of closing, because the posted part runs later. With videoSeconds at
    // 30 and the ad opened at 20, closing at 50 counts as watched and closing at 49 does not.
    const bool watched = sb->now() - opened + 1e-9 >= sb->videoSeconds;
    // Callbacks run in a fixed order: the reward verdict, then the close, then the end of the
    // activity. If a handler disposes the ad, call drops the ones after it.
    sb->post([self, a, watched] {
      if (!self->rewardData_.empty()) {
        if (watched) {
          call(self, &RewardedVideoAd::RewardedVideoAdDidSucceed);
        } else {
          call(self, &RewardedVideoAd::RewardedVideoAdDidFail);
        }
      }
      if (a == AdAction::CloseButton) call(self, &RewardedVideoAd::RewardedVideoAdDidClose);
      call(self, &RewardedVideoAd::rewardedVideoAdActivityDestroyed);
    });
  });
  return true;
}

void RewardedVideoAd::dispose() {
  record("rewarded.dispose", {placement_});
  disposed_ = true;
  loaded_ = false;
  // As with the other ads, this turns away a load answer that is still on its way.
  ++generation_;
  if (auto h = overlayHost_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
  overlay_ = 0;
}

}  // namespace sky::fban
