/*
 * Runs AdMob-style ad objects, owned by the game through shared_ptr, against the sandbox. A call
 * is recorded before it is checked, so calls without effect show up too. A load takes a new
 * generation number, and its answer counts only while that number is current. Showing a
 * full-screen ad opens an overlay whose callback posts the follow-up events, so the game hears
 * them from beginFrame and not inside its own call. Without a current sandbox no call is recorded
 * and no load starts.
 */
#include "platform/adnet/admob.h"

#include "platform/adnet/ad_sandbox.h"

namespace sky::admob {

namespace {
constexpr const char* kNet = adnet::kAdmob;

// Gives "npa=1" for a single extra; a request without extras gives an empty string, which is still
// recorded as an argument.
std::string requestText(const AdRequest& r) {
  std::string out;
  for (const auto& [k, v] : r.extras()) out += (out.empty() ? "" : " ") + k + "=" + v;
  return out;
}

void record(std::string_view call, std::vector<std::string> args) {
  if (AdSandbox* s = AdSandbox::current()) s->record(kNet, call, std::move(args));
}

// Invokes an event with the sender kept alive for the whole call.
template <class T>
void fire(const std::shared_ptr<T>& self, AdEvent T::*event, AdArgs args = {}) {
  ((*self).*event).invoke(self.get(), args);
}
}  // namespace

const char* positionName(AdPosition p) {
  switch (p) {
    case AdPosition::Top: return "top";
    case AdPosition::Bottom: return "bottom";
    case AdPosition::TopLeft: return "top-left";
    case AdPosition::TopRight: return "top-right";
    case AdPosition::BottomLeft: return "bottom-left";
    case AdPosition::BottomRight: return "bottom-right";
    case AdPosition::Center: return "center";
  }
  return "top";
}

void MobileAds::initialize(const std::string& appId) { record("initialize", {appId}); }

// --- interstitial ---

std::shared_ptr<InterstitialAd> InterstitialAd::create(const std::string& adUnitId) {
  record("interstitial.create", {adUnitId});
  return std::make_shared<InterstitialAd>(adUnitId);
}

InterstitialAd::~InterstitialAd() {
  if (auto h = host_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
}

void InterstitialAd::loadAd(const AdRequest& request) {
  record("interstitial.load", {unit_, requestText(request)});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || destroyed_) return;
  // The callback carries this number. If it becomes 5 and a second load makes it 6 before the
  // answer, the first answer finds 6 instead of 5 and is ignored.
  const unsigned gen = ++generation_;
  // An ad loaded earlier is given up here, so show() does nothing until the new load fills.
  loaded_ = false;
  // The network holds the object until it has answered.
  s->load(kNet, AdFormat::Interstitial, [self = shared_from_this(), gen](bool ok, const std::string& err) {
    if (self->destroyed_ || self->generation_ != gen) return;
    ++self->generation_;  // one answer per load: a repeated one is dropped
    self->loaded_ = ok;
    if (ok) {
      fire(self, &InterstitialAd::onAdLoaded);
    } else {
      fire(self, &InterstitialAd::onAdFailedToLoad, AdArgs{err, {}, 0.0});
    }
  });
}

bool InterstitialAd::isLoaded() const {
  record("interstitial.isLoaded", {unit_});
  return loaded_ && !destroyed_;
}

void InterstitialAd::show() {
  record("interstitial.show", {unit_});
  AdSandbox* s = AdSandbox::current();
  // An interstitial that is not ready is skipped without an event, whereas RewardedAd::show posts
  // onAdFailedToShow.
  if (s == nullptr || destroyed_ || !loaded_ || overlay_ != 0) return;
  loaded_ = false;
  host_ = s->overlayHost();
  auto self = shared_from_this();
  s->post([self] {
    if (!self->destroyed_) fire(self, &InterstitialAd::onAdOpening);
  });
  // While it is on screen the network holds the object; it lets go once the closed event ran.
  overlay_ = s->overlays().open(kNet, "interstitial", [self](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    // A click does not end the ad: overlay_ stays set until the action that closes it.
    if (a == AdAction::Click) {
      sb->post([self] {
        if (!self->destroyed_) fire(self, &InterstitialAd::onAdLeavingApplication);
      });
      return;
    }
    // Cleared at once and not in the posted event, so a later destroy() does not dismiss an
    // overlay that has already ended.
    self->overlay_ = 0;
    sb->post([self] {
      if (!self->destroyed_) fire(self, &InterstitialAd::onAdClosed);
    });
  });
}

void InterstitialAd::destroy() {
  record("interstitial.destroy", {unit_});
  // Events already posted test this flag on delivery, so they go quiet too; the new generation
  // turns away a load still waiting for its answer.
  destroyed_ = true;
  loaded_ = false;
  ++generation_;
  if (auto h = host_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
  overlay_ = 0;
}

// --- rewarded ---

std::shared_ptr<RewardedAd> RewardedAd::create(const std::string& adUnitId) {
  record("rewarded.create", {adUnitId});
  return std::make_shared<RewardedAd>(adUnitId);
}

RewardedAd::~RewardedAd() {
  if (auto h = host_.lock(); h && overlay_ != 0) h->dismiss(overlay_);
}

void RewardedAd::loadAd(const AdRequest& request) {
  record("rewarded.load", {unit_, requestText(request)});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  const unsigned gen = ++generation_;
  loaded_ = false;
  s->load(kNet, AdFormat::Rewarded, [self = shared_from_this(), gen](bool ok, const std::string& err) {
    if (self->generation_ != gen) return;
    ++self->generation_;  // one answer per load: a repeated one is dropped
    self->loaded_ = ok;
    if (ok) {
      fire(self, &RewardedAd::onAdLoaded);
    } else {
      fire(self, &RewardedAd::onAdFailedToLoad, AdArgs{err, {}, 0.0});
    }
  });
}

bool RewardedAd::isLoaded() const {
  record("rewarded.isLoaded", {unit_});
  return loaded_;
}

void RewardedAd::show() {
  record("rewarded.show", {unit_});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  auto self = shared_from_this();
  // The error goes through post, so the handler does not run inside show().
  if (!loaded_ || overlay_ != 0) {
    s->post([self] { fire(self, &RewardedAd::onAdFailedToShow, AdArgs{"Ad is not ready.", {}, 0.0}); });
    return;
  }
  loaded_ = false;
  host_ = s->overlayHost();
  s->post([self] { fire(self, &RewardedAd::onAdOpening); });
  const double opened = s->now();
  overlay_ = s->overlays().open(kNet, "rewarded", [self, opened](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr || a == AdAction::Click) return;
    self->overlay_ = 0;
    // Measured when the ad ends, so late delivery adds no watching time. With videoSeconds at 5,
    // opening at 12.0 and ending at 17.0 earns the reward and ending at 16.9 does not; the 1e-9
    // keeps rounding from turning an exact 5 into a miss.
    const bool watched = sb->now() - opened + 1e-9 >= sb->videoSeconds;
    // Reward and close travel in one posted function, so the reward comes before the close even
    // when chaos delays or shuffles events.
    sb->post([self, watched] {
      if (watched) fire(self, &RewardedAd::onUserEarnedReward, AdArgs{{}, "coins", 10.0});
      fire(self, &RewardedAd::onAdClosed);
    });
  });
}

// --- banner ---

std::shared_ptr<BannerView> BannerView::create(const std::string& adUnitId, AdSize size,
                                               AdPosition position) {
  record("banner.create", {adUnitId, size.width < 0 ? "smart" : std::to_string(size.width) + "x" +
                                                                    std::to_string(size.height),
                           positionName(position)});
  return std::make_shared<BannerView>(adUnitId, size, position);
}

// The strip is given no reference to the banner, so dropping the last one takes the strip off the
// screen.
BannerView::~BannerView() { removeStrip(); }

void BannerView::removeStrip() {
  if (auto h = host_.lock(); h && strip_ != 0) h->removeBanner(strip_);
  strip_ = 0;
}

void BannerView::loadAd(const AdRequest& request) {
  record("banner.load", {unit_, requestText(request)});
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || destroyed_) return;
  const unsigned gen = ++generation_;
  // A banner reloads in place: the strip stays until the new answer.
  s->load(kNet, AdFormat::Banner, [self = shared_from_this(), gen](bool ok, const std::string& err) {
    if (self->destroyed_ || self->generation_ != gen) return;
    ++self->generation_;  // one answer per load: a repeated one is dropped
    AdSandbox* sb = AdSandbox::current();
    if (ok && sb != nullptr) {
      // The strip is made on the first fill and reused by later ones; a failed reload leaves the
      // old one in place.
      if (self->strip_ == 0) {
        self->host_ = sb->overlayHost();
        self->strip_ = sb->overlays().addBanner(kNet, positionName(self->position_),
                                                static_cast<float>(self->size_.height));
      }
      // hide() may have been called before there was a strip; its flag is applied now, so the
      // banner starts out hidden.
      sb->overlays().setBannerVisible(self->strip_, !self->hidden_);
      fire(self, &BannerView::onAdLoaded);
    } else if (!ok) {
      fire(self, &BannerView::onAdFailedToLoad, AdArgs{err, {}, 0.0});
    }
  });
}

void BannerView::show() {
  record("banner.show", {unit_});
  if (destroyed_) return;
  hidden_ = false;
  if (auto h = host_.lock(); h && strip_ != 0) h->setBannerVisible(strip_, true);
}

void BannerView::hide() {
  record("banner.hide", {unit_});
  if (destroyed_) return;
  hidden_ = true;
  if (auto h = host_.lock(); h && strip_ != 0) h->setBannerVisible(strip_, false);
}

void BannerView::destroy() {
  record("banner.destroy", {unit_});
  destroyed_ = true;
  ++generation_;
  removeStrip();
}

}  // namespace sky::admob
