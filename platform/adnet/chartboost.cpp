/*
 * Keeps one interstitial per location name, with slots, load numbers and event lists in the State
 * of the current sandbox. cache starts a load and its answer raises the cached or failed event
 * directly; showInterstitial opens a ready ad and posts the display, click and dismiss events.
 * createWithAppId has to come first, since cache does nothing until it has run. With auto-caching
 * on, a closed ad or a refused show asks for the next load.
 */
#include "platform/adnet/chartboost.h"

#include <map>

#include "platform/adnet/ad_sandbox.h"

namespace sky::chartboost {

namespace {
constexpr const char* kNet = adnet::kChartboost;

// Empty must stay first: a location seen for the first time gets the zero value from the map, and
// cache relies on that meaning Empty.
enum class Slot { Empty, Loading, Ready, Showing };

struct State {
  bool created = false;
  bool autoCache = false;
  std::map<std::string, Slot> slots;
  // Counts loads per location, starting from 0, so the first load carries 1.
  std::map<std::string, unsigned> gens;
  ChartboostEvents events;
};

void cache(AdSandbox& s, const std::string& location) {
  State& st = s.state<State>();
  Slot& slot = st.slots[location];
  if (!st.created || slot != Slot::Empty) return;
  // Marked before the load is requested, because the answer is accepted only in this state.
  slot = Slot::Loading;
  const unsigned gen = ++st.gens[location];
  s.load(kNet, AdFormat::Interstitial, [location, gen](bool ok, const std::string& err) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    State& st2 = sb->state<State>();
    // A repeated or stale answer must not mark a location ready that is showing or empty.
    if (st2.gens[location] != gen || st2.slots[location] != Slot::Loading) return;
    // Updated before the event is raised, so a handler may show the ad, or retry after a failure,
    // straight away.
    st2.slots[location] = ok ? Slot::Ready : Slot::Empty;
    if (ok) {
      st2.events.didCacheInterstitial.invoke(location);
    } else {
      st2.events.didFailToLoadInterstitial.invoke(location, err);
    }
  });
}
}  // namespace

void Chartboost::createWithAppId(const std::string& appId, const std::string& appSignature) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  // The signature is a secret of the app: the record only says whether one was given.
  s->record(kNet, "create", {appId, appSignature.empty() ? "signature=none" : "signature=set"});
  s->state<State>().created = true;
}

void Chartboost::cacheInterstitial(const std::string& location) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "cacheInterstitial", {location});
  cache(*s, location);
}

bool Chartboost::hasInterstitial(const std::string& location) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return false;
  s->record(kNet, "hasInterstitial", {location});
  // Uses find, not the index operator, so asking about an unknown location adds no entry.
  const auto& slots = s->state<State>().slots;
  auto it = slots.find(location);
  return it != slots.end() && it->second == Slot::Ready;
}

void Chartboost::showInterstitial(const std::string& location) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "showInterstitial", {location});
  State& st = s->state<State>();
  Slot& slot = st.slots[location];
  if (slot != Slot::Ready) {
    // This requests an ad for a later call; it does not show one when the load completes. cache
    // itself ignores a location that is loading or showing.
    if (st.autoCache) cache(*s, location);
    return;
  }
  slot = Slot::Showing;
  // Posted, so the handler runs outside this call, and the sandbox is looked up again by then.
  s->post([location] {
    if (AdSandbox* sb = AdSandbox::current()) sb->state<State>().events.didDisplayInterstitial.invoke(location);
  });
  s->overlays().open(kNet, "interstitial", [location](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    if (a == AdAction::Click) {
      sb->post([location] {
        if (AdSandbox* x = AdSandbox::current()) x->state<State>().events.didClickInterstitial.invoke(location);
      });
      return;
    }
    State& st2 = sb->state<State>();
    // Must come before the cache call below, which starts a load for an empty slot and would
    // otherwise skip the refill.
    st2.slots[location] = Slot::Empty;
    sb->post([location] {
      if (AdSandbox* x = AdSandbox::current()) x->state<State>().events.didDismissInterstitial.invoke(location);
    });
    if (st2.autoCache) cache(*sb, location);
  });
}

void Chartboost::setAutoCacheAds(bool on) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "setAutoCacheAds", {on ? "true" : "false"});
  // Turning this on loads nothing by itself; it takes effect at the next close or refused show.
  s->state<State>().autoCache = on;
}

void Chartboost::addDataUseConsent(GdprConsent consent) {
  if (AdSandbox* s = AdSandbox::current()) {
    // The consent goes to the record and changes no ad state. The first argument tells this
    // overload's entry from the CCPA one.
    s->record(kNet, "addDataUseConsent",
              {"GDPR", consent == GdprConsent::Behavioral ? "Behavioral" : "NonBehavioral"});
  }
}

void Chartboost::addDataUseConsent(CcpaConsent consent) {
  if (AdSandbox* s = AdSandbox::current()) {
    s->record(kNet, "addDataUseConsent",
              {"CCPA", consent == CcpaConsent::OptInSale ? "OptInSale" : "OptOutSale"});
  }
}

ChartboostEvents* Chartboost::events() {
  AdSandbox* s = AdSandbox::current();
  // Points into the sandbox's own state, so check for null and do not keep the pointer beyond that
  // sandbox.
  return s != nullptr ? &s->state<State>().events : nullptr;
}

}  // namespace sky::chartboost
