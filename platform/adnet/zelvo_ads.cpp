/*
 * Simulates an ad network's client, with its state held in the current AdSandbox. initialize()
 * starts the loads, show() opens an overlay for a ready placement, and closing it empties the
 * placement again. Nothing here reloads after a close; that takes another initialize(). Listeners
 * are told through functions posted to the sandbox, and late callbacks look the sandbox up again
 * and do nothing without one. Banners follow their own path, through one strip whose id and host
 * are kept in the state.
 */
#include "platform/adnet/zelvo_ads.h"

#include "platform/adnet/ad_sandbox.h"

namespace sky::zelvo {

namespace {
constexpr const char* kNet = adnet::kZelvo;

// loadPlacement() moves Empty to Loading, and the answer moves it to Ready or back to Empty. A
// full-screen ad goes on to Showing and is Empty once closed; a shown banner stays Ready.
enum class Slot { Empty, Loading, Ready, Showing };

struct Placement {
  AdFormat format = AdFormat::Interstitial;
  Slot slot = Slot::Empty;
  // Number of the latest load; an answer carrying another number is ignored.
  unsigned gen = 0;
};

struct State {
  State() {
    placements["video"].format = AdFormat::Interstitial;
    placements["rewardedVideo"].format = AdFormat::Rewarded;
    placements["Banner"].format = AdFormat::Banner;
  }
  bool initialized = false;
  std::string gameId;
  bool testMode = false;
  std::map<std::string, Placement> placements;
  // Weak, so registering does not keep a listener alive.
  std::vector<std::weak_ptr<ZelvoAdsListener>> listeners;
  BannerPosition bannerPosition = BannerPosition::BottomCenter;
  bool bannerLoaded = false;
  // The id from addBanner(), or 0 when there is no strip. It is used together with stripHost, the
  // host that was current when the strip was made.
  int bannerStrip = 0;
  std::weak_ptr<AdOverlayHost> stripHost;
};

// The listener list is read when the posted function runs, not when notify() is called, so a
// listener added in between hears the event too. What fn captures must be held by value, as it is
// used after the caller returns.
template <class Fn>
void notify(AdSandbox& s, Fn fn) {
  s.post([fn] {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    auto listeners = sb->state<State>().listeners;  // a listener may register another
    for (auto& w : listeners) {
      if (auto l = w.lock()) fn(*l);
    }
  });
}

// Only an Empty placement starts loading, so a repeated initialize() leaves those that are
// loading, ready or showing alone.
void loadPlacement(AdSandbox& s, const std::string& id) {
  Placement& p = s.state<State>().placements[id];
  if (p.slot != Slot::Empty) return;
  // Slot and number are set before load(), so an answer given during that call would still match.
  p.slot = Slot::Loading;
  const unsigned gen = ++p.gen;
  s.load(kNet, p.format, [id, gen](bool ok, const std::string& err) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    auto& places = sb->state<State>().placements;
    auto it = places.find(id);
    // A repeated or stale answer must not mark a placement ready that is showing or empty.
    if (it == places.end() || it->second.gen != gen || it->second.slot != Slot::Loading) return;
    // A failed load returns to Empty, which lets a later initialize() try again.
    it->second.slot = ok ? Slot::Ready : Slot::Empty;
    if (ok) {
      notify(*sb, [id](ZelvoAdsListener& l) { l.OnZelvoAdsReady(id); });
    } else {
      notify(*sb, [msg = id + ": " + err](ZelvoAdsListener& l) { l.OnZelvoAdsDidError(msg); });
    }
  });
}
}  // namespace

const char* showResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Failed";
}

// These strings reach the overlay host. UiOverlayHost draws "top-center" and "bottom-center" as
// full-width strips and the others 320 wide.
const char* positionName(BannerPosition p) {
  switch (p) {
    case BannerPosition::TopLeft: return "top-left";
    case BannerPosition::TopCenter: return "top-center";
    case BannerPosition::TopRight: return "top-right";
    case BannerPosition::BottomLeft: return "bottom-left";
    case BannerPosition::BottomCenter: return "bottom-center";
    case BannerPosition::BottomRight: return "bottom-right";
    case BannerPosition::Center: return "center";
  }
  return "bottom-center";
}

void ZelvoAds::addListener(const std::shared_ptr<ZelvoAdsListener>& listener) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr || !listener) return;
  s->record(kNet, "addListener");
  auto& list = s->state<State>().listeners;
  // Expired entries are dropped here, before the search that keeps a listener from being
  // registered twice.
  std::erase_if(list, [](const std::weak_ptr<ZelvoAdsListener>& w) { return w.expired(); });
  for (auto& w : list) {
    if (w.lock() == listener) return;
  }
  list.push_back(listener);
}

void ZelvoAds::initialize(const std::string& gameId, bool testMode) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "initialize", {gameId, testMode ? "test=true" : "test=false"});
  State& st = s->state<State>();
  st.initialized = true;
  st.gameId = gameId;
  st.testMode = testMode;
  // The ids are copied first so that the walk does not depend on the map staying unchanged during
  // the loads.
  std::vector<std::string> ids;
  for (auto& [id, p] : st.placements) ids.push_back(id);
  for (const auto& id : ids) loadPlacement(*s, id);
}

bool ZelvoAds::isInitialized() {
  AdSandbox* s = AdSandbox::current();
  return s != nullptr && s->state<State>().initialized;
}

// An unknown placement is not ready, nor is one still loading or showing. A banner can be ready
// here although ZelvoAds::show() refuses it.
bool ZelvoAds::isReady(const std::string& placementId) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return false;
  s->record(kNet, "isReady", {placementId});
  const auto& places = s->state<State>().placements;
  auto it = places.find(placementId);
  return it != places.end() && it->second.slot == Slot::Ready;
}

void ZelvoAds::show(const std::string& placementId) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "show", {placementId});
  auto& places = s->state<State>().placements;
  auto it = places.find(placementId);
  // A refused show reports DidFinish with Failed and no DidStart before it, so listeners must not
  // count on the pair.
  if (it == places.end() || it->second.slot != Slot::Ready || it->second.format == AdFormat::Banner) {
    notify(*s, [placementId](ZelvoAdsListener& l) {
      l.OnZelvoAdsDidFinish(placementId, ShowResult::Failed);
    });
    return;
  }
  // Marked before the overlay opens, so a second show() fails until this ad is closed.
  it->second.slot = Slot::Showing;
  notify(*s, [placementId](ZelvoAdsListener& l) { l.OnZelvoAdsDidStart(placementId); });
  const double opened = s->now();
  const bool rewarded = it->second.format == AdFormat::Rewarded;
  // May be called more than once: a click leaves the ad open, and any other action ends it. The
  // placement is looked up again because setPlacements() may have removed it meanwhile.
  s->overlays().open(kNet, rewarded ? "rewarded" : "interstitial", [placementId, opened](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr || a == AdAction::Click) return;
    auto& pl = sb->state<State>().placements;
    if (auto p = pl.find(placementId); p != pl.end()) p->second.slot = Slot::Empty;
    // Time on screen decides the result, for both formats. With videoSeconds at 5 and an ad opened
    // at 10, closing at 15 gives Finished and at 14 Skipped; the 1e-9 absorbs rounding.
    const ShowResult r = sb->now() - opened + 1e-9 >= sb->videoSeconds ? ShowResult::Finished
                                                                        : ShowResult::Skipped;
    notify(*sb, [placementId, r](ZelvoAdsListener& l) { l.OnZelvoAdsDidFinish(placementId, r); });
  });
}

// Only recorded: the category first, then "key=value" strings in key order. Nothing else here
// reads it.
void ZelvoAds::setMetaData(const MetaData& meta) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  std::vector<std::string> args{meta.category()};
  for (const auto& [k, v] : meta.entries()) args.push_back(k + "=" + v);
  s->record(kNet, "setMetaData", std::move(args));
}

// Replaces the whole list with Empty placements. Call it before initialize(), which is what loads
// them.
void ZelvoAds::setPlacements(AdSandbox& sandbox, const std::map<std::string, AdFormat>& placements) {
  auto& places = sandbox.state<State>().placements;
  places.clear();
  for (const auto& [id, f] : placements) places[id].format = f;
}

// The position is kept for a strip made later, and a strip that already exists is moved at once.
void Banner::setPosition(BannerPosition position) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "banner.setPosition", {positionName(position)});
  State& st = s->state<State>();
  st.bannerPosition = position;
  if (auto h = st.stripHost.lock(); h && st.bannerStrip != 0) {
    h->setBannerPosition(st.bannerStrip, positionName(position));
  }
}

// Unlike ZelvoAds::show(), a refusal is silent. The placement stays Ready, so it can be shown
// again after hide(true) without a new load.
void Banner::show(const std::string& placementId) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "banner.show", {placementId});
  State& st = s->state<State>();
  auto it = st.placements.find(placementId);
  if (it == st.placements.end() || it->second.format != AdFormat::Banner ||
      it->second.slot != Slot::Ready) {
    return;
  }
  st.bannerLoaded = true;
  // An existing strip is reused; a new one is made only after hide(true), on first use, or when
  // its host is gone.
  if (st.stripHost.expired() || st.bannerStrip == 0) {
    st.stripHost = s->overlayHost();
    st.bannerStrip = s->overlays().addBanner(kNet, positionName(st.bannerPosition), 50.0f);
  }
  s->overlays().setBannerVisible(st.bannerStrip, true);
}

void Banner::show() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "banner.show");
  State& st = s->state<State>();
  // After hide(true) this does nothing until show(placementId) has succeeded again.
  if (!st.bannerLoaded) return;
  if (auto h = st.stripHost.lock(); h && st.bannerStrip != 0) h->setBannerVisible(st.bannerStrip, true);
}

void Banner::hide(bool destroy) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "banner.hide", {destroy ? "destroy=true" : "destroy=false"});
  State& st = s->state<State>();
  auto h = st.stripHost.lock();
  if (h && st.bannerStrip != 0) h->setBannerVisible(st.bannerStrip, false);
  // Without destroy the strip is only hidden and show() can bring it back; with it, strip and
  // loaded flag are both given up.
  if (destroy) {
    if (h && st.bannerStrip != 0) h->removeBanner(st.bannerStrip);
    st.bannerStrip = 0;
    st.bannerLoaded = false;
  }
}

bool Banner::isLoaded() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return false;
  s->record(kNet, "banner.isLoaded");
  // Stays true while the strip is hidden. It does not tell whether a banner placement is Ready.
  return s->state<State>().bannerLoaded;
}

}  // namespace sky::zelvo
