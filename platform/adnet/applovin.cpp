/*
 * Keeps one interstitial and one rewarded slot in the sandbox's per-network state and moves them
 * through load, show and close. A public call is recorded and then works on that state; the
 * sandbox's answers and the overlay's actions come back through callbacks that move the slot on
 * and post a text message. The message goes to the scene object named by setListener.
 * initializeSdk has to come before a load, or the load is recorded and nothing else happens.
 */
#include "platform/adnet/applovin.h"

#include <memory>
#include <vector>

#include "platform/adnet/ad_sandbox.h"
#include "platform/core/scene.h"

namespace sky::applovin {

namespace {
constexpr const char* kNet = adnet::kAppLovin;

// A slot goes Empty, Loading, Ready, Showing and back to Empty; a failed load goes from Loading
// straight to Empty.
enum class Slot { Empty, Loading, Ready, Showing };

struct State {
  bool initialized = false;
  std::string listener;
  std::string consent;
  Slot inter = Slot::Empty;
  Slot rewarded = Slot::Empty;
  unsigned interGen = 0;
  unsigned rewardedGen = 0;
};

State* state(AdSandbox* s) { return s != nullptr ? &s->state<State>() : nullptr; }

// Sends a message to the listener object as the scene stands at delivery time.
void send(AdSandbox& s, std::string message) {
  s.post([message = std::move(message)] {
    // The listener name is read on delivery, so a setListener call made after the message was
    // queued still decides who gets it.
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    const State& st = sb->state<State>();
    if (st.listener.empty()) return;
    SceneObject* target = sb->engine().scene().find(st.listener);
    if (target == nullptr) return;
    // A copy that shares ownership: a handler may add or remove components without upsetting the
    // loop or freeing the one being called.
    std::vector<std::shared_ptr<Component>> comps = target->components();
    for (auto& c : comps) {
      if (auto* r = dynamic_cast<AppLovinEventReceiver*>(c.get()); r != nullptr && c->isLive()) {
        r->onAppLovinEventReceived(message);
      }
    }
  });
}

void loadSlot(AdSandbox& s, bool rewarded) {
  State& st = s.state<State>();
  Slot& slot = rewarded ? st.rewarded : st.inter;
  if (slot == Slot::Loading || slot == Slot::Ready || slot == Slot::Showing) return;
  slot = Slot::Loading;
  // Both this number and the Loading check in the callback are needed. If load 1 fails and load 2
  // is under way, the slot is Loading again, and only comparing 1 with 2 shows that a repeated
  // first answer is stale.
  const unsigned gen = rewarded ? ++st.rewardedGen : ++st.interGen;
  s.load(kNet, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial,
         [rewarded, gen](bool ok, const std::string&) {
           AdSandbox* sb = AdSandbox::current();
           if (sb == nullptr) return;
           State& st2 = sb->state<State>();
           Slot& slot2 = rewarded ? st2.rewarded : st2.inter;
           // A repeated or stale answer must not mark a slot ready that is showing or empty.
           if ((rewarded ? st2.rewardedGen : st2.interGen) != gen || slot2 != Slot::Loading) return;
           slot2 = ok ? Slot::Ready : Slot::Empty;
           if (rewarded) {
             send(*sb, ok ? "LOADEDREWARDED" : "LOADREWARDEDFAILED");
           } else {
             send(*sb, ok ? "LOADEDINTER" : "LOADINTERFAILED");
           }
         });
}

void showSlot(AdSandbox& s, bool rewarded) {
  State& st = s.state<State>();
  Slot& slot = rewarded ? st.rewarded : st.inter;
  // Showing without a ready ad sends no message.
  if (slot != Slot::Ready) return;
  slot = Slot::Showing;
  send(s, rewarded ? "DISPLAYEDREWARDED" : "DISPLAYEDINTER");
  const double opened = s.now();
  s.overlays().open(kNet, rewarded ? "rewarded" : "interstitial", [rewarded, opened](AdAction a) {
    AdSandbox* sb = AdSandbox::current();
    if (sb == nullptr) return;
    if (a == AdAction::Click) {
      send(*sb, "CLICKED");
      return;
    }
    State& st2 = sb->state<State>();
    (rewarded ? st2.rewarded : st2.inter) = Slot::Empty;
    if (rewarded) {
      // Reward and hidden are two separate posts, so under chaos the hidden message can arrive
      // first. The 1e-9 absorbs rounding when an ad ends exactly at videoSeconds.
      if (sb->now() - opened + 1e-9 >= sb->videoSeconds) send(*sb, "REWARDAPPROVEDINFO|10|coins");
      send(*sb, "HIDDENREWARDED");
    } else {
      send(*sb, "HIDDENINTER");
    }
  });
}
}  // namespace

void AppLovin::initializeSdk() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "initializeSdk");
  state(s)->initialized = true;
}

void AppLovin::setListener(const std::string& objectName) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "setListener", {objectName});
  state(s)->listener = objectName;
}

void AppLovin::setHasUserConsent(const std::string& consent) {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "setHasUserConsent", {consent});
  state(s)->consent = consent;
}

void AppLovin::preloadInterstitial() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "preloadInterstitial");
  // Showing needs no such check, because a slot becomes Ready only through a load that was let
  // through here or in loadRewardedInterstitial.
  if (state(s)->initialized) loadSlot(*s, false);
}

bool AppLovin::hasPreloadedInterstitial() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return false;
  s->record(kNet, "hasPreloadedInterstitial");
  return state(s)->inter == Slot::Ready;
}

void AppLovin::showInterstitial() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "showInterstitial");
  showSlot(*s, false);
}

void AppLovin::loadRewardedInterstitial() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "loadRewardedInterstitial");
  if (state(s)->initialized) loadSlot(*s, true);
}

bool AppLovin::isIncentInterstitialReady() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return false;
  s->record(kNet, "isIncentInterstitialReady");
  // False while the ad is loading, and again as soon as it is shown.
  return state(s)->rewarded == Slot::Ready;
}

void AppLovin::showRewardedInterstitial() {
  AdSandbox* s = AdSandbox::current();
  if (s == nullptr) return;
  s->record(kNet, "showRewardedInterstitial");
  showSlot(*s, true);
}

}  // namespace sky::applovin
