// The sandbox's chaos: events repeated, late, shuffled within a frame, or held into the next
// scene; and the client libraries surviving it (a repeated load answer never makes an ad that
// is on screen, or already gone, ready again).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/ad_sandbox.h"
#include "platform/adnet/admob.h"
#include "platform/adnet/applovin.h"
#include "platform/adnet/audience_network.h"
#include "platform/adnet/chartboost.h"
#include "platform/adnet/zelvo_ads.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sky {
namespace {

// These tests run an AdSandbox as a service of a real engine and check how its chaos settings
// change the arrival of events. A test sets the four chaos values and a seed, posts events or
// starts ad loads, then steps the engine; what it asked for arrives only while frames run. The
// first tests gather numbers in got through postNumbered. The later ones go through the ad client
// classes and ask whether an ad is ready, both across a scene change and while its overlay is up.
class Chaos : public ::testing::Test {
 protected:
  Chaos() : sandbox(std::make_shared<AdSandbox>(engine)) {
    engine.setBuildList({"a", "b"});
    // Scene 0 holds the object Thing_a and scene 1 holds Thing_b, so loadNow(1) is the scene
    // change that held events wait for, and it leaves no object named Thing_a.
    engine.setSceneBuilder([](Engine&, const std::string& name,
                              std::vector<std::shared_ptr<SceneObject>>& out, std::string&) {
      out = {SceneObject::make("Thing_" + name)};
      return true;
    });
    engine.addService(sandbox);
    engine.loadNow(0);
  }
  // Posts n events that record their number when they arrive.
  void postNumbered(int n, double delay = 0.0) {
    // The number is copied into the closure because the loop is long over when the event arrives.
    for (int i = 0; i < n; ++i) sandbox->post([this, i] { got.push_back(i); }, delay);
  }
  Engine engine;
  std::shared_ptr<AdSandbox> sandbox;
  std::vector<int> got;
};

// The first chaos value is the share of events repeated. At 1.0, 20 events give 40 arrivals; the
// count per number then rules out one coming three times and another once.
TEST_F(Chaos, RepeatedEventsArriveTwice) {
  sandbox->setChaos(true, 7, AdChaos{1.0f, 0.0f, 0.0f, 0.0f});
  postNumbered(20);
  engine.runFrame();
  ASSERT_EQ(got.size(), 40u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(std::count(got.begin(), got.end(), i), 2) << i;
}

// All four values are zero, yet the order changes: shuffling comes with chaos itself and has no
// share of its own. The seed is fixed, so the unsorted result does not depend on the run.
TEST_F(Chaos, EventsOfOneFrameComeShuffledAndNoneIsLost) {
  sandbox->setChaos(true, 7, AdChaos{0.0f, 0.0f, 0.0f, 0.0f});
  postNumbered(30);
  engine.runFrame();
  ASSERT_EQ(got.size(), 30u);
  EXPECT_FALSE(std::is_sorted(got.begin(), got.end()));
  auto sorted = got;
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 30; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i);
}

// With a delay of 0.5 s and up to 2.0 s of lateness, the last event is due by 2.5 s. The first run
// stops at 0.55 s, just after an event on time would have come, and the second ends at 2.55 s,
// when all 40 must be in.
TEST_F(Chaos, LateEventsComeWithinTheLongestDelay) {
  sandbox->setChaos(true, 7, AdChaos{0.0f, 1.0f, 2.0f, 0.0f});
  postNumbered(40, 0.5);
  engine.runSeconds(0.55);
  const size_t onTime = got.size();
  EXPECT_LT(onTime, 40u);
  engine.runSeconds(2.0);
  EXPECT_EQ(got.size(), 40u);
}

// Holding depends on the scene and not on the clock: 30 seconds bring nothing, while one frame
// after loadNow(1) brings all five.
TEST_F(Chaos, HeldEventsWaitForTheNextScene) {
  sandbox->setChaos(true, 7, AdChaos{0.0f, 0.0f, 0.0f, 1.0f});
  postNumbered(5);
  engine.runSeconds(30.0);
  EXPECT_TRUE(got.empty());
  engine.loadNow(1);
  engine.runFrame();
  EXPECT_EQ(got.size(), 5u);
}

TEST_F(Chaos, SameSeedSameDisorder) {
  // A new engine and sandbox for each call keep one trace from touching the next. The delays run
  // from 0 to 0.4 s in steps of 0.1, so the trace mixes events of one moment with events of
  // different moments.
  auto trace = [](uint64_t seed) {
    Engine e;
    auto s = std::make_shared<AdSandbox>(e);
    e.addService(s);
    s->setChaos(true, seed);
    std::vector<int> out;
    for (int i = 0; i < 50; ++i) s->post([&out, i] { out.push_back(i); }, 0.1 * (i % 5));
    e.runSeconds(6.0);
    return out;
  };
  EXPECT_EQ(trace(3), trace(3));
  EXPECT_NE(trace(3), trace(4));
}

// Chaos is not set here, so this also pins the default: it is off until a test turns it on.
TEST_F(Chaos, OffKeepsTheOrderOfPosting) {
  postNumbered(30);
  engine.runFrame();
  EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
  EXPECT_EQ(got.size(), 30u);
}

// A component of the asking scene that hears AdMob events.
class Listener : public Component {
 public:
  void onLoaded(const void*, const admob::AdArgs&) { ++heard; }
  // Static, because the listener goes away with its scene and the count is read after that. It
  // also outlives a test, so the test sets it to 0 before use.
  static inline int heard = 0;
};

// Three ways back into the old scene are tried: a handler bound to a component, callbacks tied to
// a host object, and a listener looked up by object name. Each answer is both repeated and held,
// so it comes due only once Thing_a is gone.
TEST_F(Chaos, HeldAnswersReachNoObjectOfTheUnloadedScene) {
  sandbox->setChaos(true, 7, AdChaos{1.0f, 0.0f, 0.0f, 1.0f});
  SceneObject* asker = engine.scene().find("Thing_a");
  ASSERT_NE(asker, nullptr);
  auto* listener = asker->addComponent<Listener>();
  Listener::heard = 0;
  auto admobAd = admob::InterstitialAd::create("u");
  admobAd->onAdLoaded.add(listener, &Listener::onLoaded);
  admobAd->loadAd(admob::AdRequest());
  auto fbAd = fban::InterstitialAd::create("p");
  fbAd->registerAdForCallbacks(*asker);
  int fbHeard = 0;
  fbAd->InterstitialAdDidLoad = [&fbHeard] { ++fbHeard; };
  fbAd->loadAd();
  applovin::AppLovin::initializeSdk();
  applovin::AppLovin::setListener("Thing_a");
  applovin::AppLovin::preloadInterstitial();
  engine.runSeconds(5.0);
  EXPECT_EQ(Listener::heard, 0);  // held while the scene stands
  engine.loadNow(1);
  engine.runSeconds(2.0);
  EXPECT_EQ(Listener::heard, 0);
  EXPECT_EQ(fbHeard, 0);
  // The answers themselves were taken: the objects that outlive the scene are loaded.
  EXPECT_TRUE(admobAd->isLoaded());
  EXPECT_TRUE(applovin::AppLovin::hasPreloadedInterstitial());
}

// Every load answer comes twice, each copy at its own random time: an ad shown as soon as it
// is ready must not turn ready again while on screen, nor after its close.
struct Network {
  const char* name;
  std::function<std::function<bool()>(Engine&)> load;  // starts a load, returns isReady
  std::function<void()> show;
};

TEST_F(Chaos, RepeatedLoadAnswersNeverMakeAShownAdReadyAgain) {
  SceneObject* host = engine.scene().create("Host");
  // The pointers live outside the table because its lambdas hold them by reference: ready and show
  // use the ad after load has returned. Each load puts a new ad in its pointer.
  std::shared_ptr<admob::InterstitialAd> admobInter;
  std::shared_ptr<admob::RewardedAd> admobRew;
  std::shared_ptr<fban::InterstitialAd> fbInter;
  std::shared_ptr<fban::RewardedVideoAd> fbRew;
  const std::vector<Network> networks = {
      {"admob interstitial",
       [&](Engine&) {
         admobInter = admob::InterstitialAd::create("u");
         admobInter->loadAd(admob::AdRequest());
         return std::function<bool()>([&] { return admobInter->isLoaded(); });
       },
       [&] { admobInter->show(); }},
      {"admob rewarded",
       [&](Engine&) {
         admobRew = admob::RewardedAd::create("u");
         admobRew->loadAd(admob::AdRequest());
         return std::function<bool()>([&] { return admobRew->isLoaded(); });
       },
       [&] { admobRew->show(); }},
      {"fb interstitial",
       [&](Engine&) {
         fbInter = fban::InterstitialAd::create("p");
         fbInter->registerAdForCallbacks(*host);
         fbInter->loadAd();
         return std::function<bool()>([&] { return fbInter->isValid(); });
       },
       [&] { fbInter->show(); }},
      {"fb rewarded",
       [&](Engine&) {
         fbRew = fban::RewardedVideoAd::create("p");
         fbRew->registerAdForCallbacks(*host);
         fbRew->loadAd();
         return std::function<bool()>([&] { return fbRew->isValid(); });
       },
       [&] { fbRew->show(); }},
      {"applovin interstitial",
       [](Engine&) {
         // This network has static calls and no ad object, so its state carries over from one seed
         // to the next. The passes must therefore end with nothing on screen and no events on the
         // way.
         applovin::AppLovin::initializeSdk();
         applovin::AppLovin::preloadInterstitial();
         return std::function<bool()>([] { return applovin::AppLovin::hasPreloadedInterstitial(); });
       },
       [] { applovin::AppLovin::showInterstitial(); }},
      {"applovin rewarded",
       [](Engine&) {
         applovin::AppLovin::initializeSdk();
         applovin::AppLovin::loadRewardedInterstitial();
         return std::function<bool()>([] { return applovin::AppLovin::isIncentInterstitialReady(); });
       },
       [] { applovin::AppLovin::showRewardedInterstitial(); }},
      {"chartboost",
       [](Engine&) {
         chartboost::Chartboost::createWithAppId("a", "s");
         chartboost::Chartboost::cacheInterstitial(chartboost::kLocationDefault);
         return std::function<bool()>(
             [] { return chartboost::Chartboost::hasInterstitial(chartboost::kLocationDefault); });
       },
       [] { chartboost::Chartboost::showInterstitial(chartboost::kLocationDefault); }},
      {"zelvo video",
       [](Engine&) {
         // No load call follows: the video is expected to become ready after initialize alone.
         zelvo::ZelvoAds::initialize("g", false);
         return std::function<bool()>([] { return zelvo::ZelvoAds::isReady("video"); });
       },
       [] { zelvo::ZelvoAds::show("video"); }},
  };
  for (uint64_t seed : {1u, 2u, 3u}) {
    for (const auto& n : networks) {
      SCOPED_TRACE(std::string(n.name) + " seed " + std::to_string(seed));
      // Set again on each pass, since the pass before ended with every network silent.
      sandbox->setAll(AdRule{AdOutcome::Fill, 0.2, ""});
      sandbox->setChaos(true, seed, AdChaos{1.0f, 1.0f, 2.0f, 0.0f});
      const auto ready = n.load(engine);
      int frames = 0;
      // The frame limit turns an answer that never comes into a failed assertion instead of an
      // endless loop.
      while (!ready() && frames < 600) {
        engine.runFrame();
        ++frames;
      }
      ASSERT_TRUE(ready());
      n.show();
      ASSERT_EQ(sandbox->overlays().overlays().size(), 1u);
      for (int i = 0; i < 180; ++i) {  // the copies arrive while it is on screen
        engine.runFrame();
        EXPECT_FALSE(ready()) << "frame " << i;
        // Showing again on each frame must do nothing while the ad is up: a second overlay would
        // make the count 2.
        n.show();
        EXPECT_EQ(sandbox->overlays().overlays().size(), 1u) << "frame " << i;
      }
      sandbox->overlays().closeTop();
      // The rule changes before the next frame, so a load started because of the close gets no
      // answer. If an ad turned ready now, it could only be through an old copy.
      sandbox->setAll(AdRule{AdOutcome::Silent, 0.2, ""});  // no further fill after the close
      for (int i = 0; i < 180; ++i) {
        engine.runFrame();
        EXPECT_FALSE(ready()) << "after close, frame " << i;
      }
      EXPECT_TRUE(sandbox->overlays().overlays().empty());
      engine.runSeconds(6.0);  // the last copies and events of this show
    }
  }
}

}  // namespace
}  // namespace sky
