// The ad sandbox: outcomes and latencies on unscaled time, delivery in beginFrame, the
// settings file, flaky runs, the call record, the overlays and the driver commands.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/adnet/ad_driver.h"
#include "platform/adnet/ad_sandbox.h"
#include "platform/adnet/admob.h"
#include "platform/adnet/audience_network.h"
#include "platform/adnet/chartboost.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace sky {
namespace {

// These tests check the ad sandbox both directly and through the network client classes. A rule
// for a network and format decides whether a load fills, fails or stays silent and how long the
// answer takes; rules arrive through setRule, settings text or a file, or the driver commands, and
// are read back with rule(). A test sets its rules, asks for something, steps the engine so that
// answers and events are delivered, then looks at what its callbacks gathered, the overlays or the
// call record. Tests that compare whole runs build an engine of their own for each.
class Sandbox : public ::testing::Test {
 protected:
  Sandbox() : sandbox(std::make_shared<AdSandbox>(engine)) { engine.addService(sandbox); }
  Engine engine;
  std::shared_ptr<AdSandbox> sandbox;
};

// The banner is due at 0.25 s and the interstitial at 0.5 s: nothing has come by 0.2 s, only the
// banner by 0.3 s, and both by 10.3 s. With the time scale at 0, latencies counted in game time
// would never run out.
TEST_F(Sandbox, LoadsAnswerAfterTheirLatencyOnUnscaledTime) {
  sandbox->setRule(adnet::kAdmob, AdFormat::Interstitial, AdRule{AdOutcome::Fill, 0.5, ""});
  sandbox->setRule(adnet::kAdmob, AdFormat::Banner, AdRule{AdOutcome::Fail, 0.25, "Network error"});
  sandbox->setRule(adnet::kAdmob, AdFormat::Rewarded, AdRule{AdOutcome::Silent, 0.1, ""});
  std::vector<std::string> got;
  engine.time().setTimeScale(0.0f);  // a paused game: ads go on
  sandbox->load(adnet::kAdmob, AdFormat::Interstitial,
                [&](bool ok, const std::string& e) { got.push_back(ok ? "inter ok" : "inter " + e); });
  sandbox->load(adnet::kAdmob, AdFormat::Banner,
                [&](bool ok, const std::string& e) { got.push_back(ok ? "banner ok" : "banner " + e); });
  // This callback notes any answer, good or bad, so the missing "rew" shows that Silent means no
  // call at all and not a failure.
  sandbox->load(adnet::kAdmob, AdFormat::Rewarded, [&](bool, const std::string&) { got.push_back("rew"); });
  engine.runSeconds(0.2);
  EXPECT_TRUE(got.empty());
  engine.runSeconds(0.1);
  EXPECT_EQ(got, (std::vector<std::string>{"banner Network error"}));
  engine.runSeconds(10.0);
  EXPECT_EQ(got, (std::vector<std::string>{"banner Network error", "inter ok"}));
}

// An entry can be a bare outcome or an object. The fb banner gives only "fail" and so takes its
// latency of 2 from the default, while the zelvo entry brings its own error text. A network the
// text does not name, here admob, still fills.
TEST_F(Sandbox, SettingsFileSetsNetworksAndFormatsAndRejectsBadInput) {
  std::string err;
  ASSERT_TRUE(sandbox->configureJson(
      R"({"default": {"latency": 2}, "fb": {"banner": "fail", "interstitial": {"outcome": "silent"}},
          "zelvo": {"rewarded": {"outcome": "fail", "error": "No ads", "latency": 0.5}}})", err))
      << err;
  EXPECT_EQ(sandbox->rule("fb", AdFormat::Banner).outcome, AdOutcome::Fail);
  EXPECT_DOUBLE_EQ(sandbox->rule("fb", AdFormat::Banner).latency, 2.0);
  EXPECT_EQ(sandbox->rule("fb", AdFormat::Interstitial).outcome, AdOutcome::Silent);
  EXPECT_EQ(sandbox->rule("zelvo", AdFormat::Rewarded).error, "No ads");
  EXPECT_EQ(sandbox->rule("admob", AdFormat::Banner).outcome, AdOutcome::Fill);
  // In turn: a top level that is not an object, an unknown network, an unknown format, an unknown
  // outcome, a negative latency, and JSON that breaks off.
  for (const char* bad : {"[]", R"({"mopub": {}})", R"({"fb": {"video": "fill"}})",
                          R"({"fb": {"banner": "maybe"}})", R"({"default": {"latency": -1}})", "{"}) {
    EXPECT_FALSE(sandbox->configureJson(bad, err)) << bad;
    EXPECT_FALSE(err.empty());
  }
  EXPECT_FALSE(sandbox->configure("/no/such/file.json", err));
  // configure also takes a preset word in place of a path; "nofill" makes even a network that had
  // no entry of its own fail.
  ASSERT_TRUE(sandbox->configure("nofill", err));
  EXPECT_EQ(sandbox->rule("applovin", AdFormat::Interstitial).outcome, AdOutcome::Fail);
}

// In sorted key order admob comes before "default" and zelvo after it. A reader that filled in
// entries while walking the keys would give some networks the default and miss others, so each
// network is tried.
TEST_F(Sandbox, EveryNetworksEntriesStartFromTheDefault) {
  for (const char* net : {adnet::kAdmob, adnet::kAppLovin, adnet::kChartboost, adnet::kFacebook, adnet::kZelvo}) {
    SCOPED_TRACE(net);
    std::string err;
    // The entry names only the outcome, so the latency of 2 and the error "No fill" can come from
    // nowhere but the default written after it.
    const std::string text = std::string(R"({")") + net +
                             R"(": {"banner": "fail"}, "default": {"latency": 2, "error": "No fill"}})";
    ASSERT_TRUE(sandbox->configureJson(text, err)) << err;
    const AdRule r = sandbox->rule(net, AdFormat::Banner);
    EXPECT_EQ(r.outcome, AdOutcome::Fail);
    EXPECT_DOUBLE_EQ(r.latency, 2.0);
    EXPECT_EQ(r.error, "No fill");
  }
}

// The settings file is read only when it is a regular file of at most 1 MB.
TEST_F(Sandbox, SettingsFileMustBeASmallRegularFile) {
  // The process id in the name keeps test runs going on at the same time out of each other's
  // files.
  const auto dir = std::filesystem::temp_directory_path() /
                   ("skybus-ads-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto big = dir / "big.json";
  {
    // The inner block closes the stream, so the whole file is on disk before configure looks at
    // it.
    std::ofstream f(big);
    // The padding alone is 1 MB, so the text around it takes the file just past the limit. It is
    // still valid JSON, which leaves its size as the only reason to refuse it.
    f << R"({"default": "fail", "pad": ")" << std::string(1024 * 1024, ' ') << "\"}";
  }
  const auto fifo = dir / "pipe.json";
  // Nobody writes to this pipe, so a plain open for reading would block, just as reading /dev/zero
  // would never reach an end. The file type has to be checked before either is tried.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto good = dir / "good.json";
  std::ofstream(good) << R"({"default": "fail"})";
  struct Case { std::string path; const char* says; };
  const Case cases[] = {{"/dev/zero", "not a regular file"},
                        {fifo.string(), "not a regular file"},
                        {dir.string(), "not a regular file"},
                        {big.string(), "larger than 1 MB"}};
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(sandbox->configure(c.path, err)) << c.path;
    EXPECT_NE(err.find(c.path + ": " + c.says), std::string::npos) << err;
  }
  std::string err;
  EXPECT_TRUE(sandbox->configure(good.string(), err)) << err;
  EXPECT_EQ(sandbox->rule("fb", AdFormat::Banner).outcome, AdOutcome::Fail);
  std::filesystem::remove_all(dir);
}

TEST_F(Sandbox, FlakyRunsRepeatWithTheSameSeed) {
  auto run = [](uint64_t seed) {
    Engine e;
    auto s = std::make_shared<AdSandbox>(e);
    e.addService(s);
    s->setFlaky(true, seed);
    std::string trace;
    for (int i = 0; i < 40; ++i) {
      // An entry is the load's number and its result: "3+7-" means load 3 filled and then load 7
      // failed. Comparing traces thus compares the order of arrival as well as the outcomes, and a
      // load without an answer leaves no entry.
      s->load(adnet::kFacebook, AdFormat::Banner,
              [&trace, i](bool ok, const std::string&) { trace += std::to_string(i) + (ok ? "+" : "-"); });
    }
    e.runSeconds(4.0);
    return trace;
  };
  const std::string a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a, run(8));
  // Both outcomes must turn up among the 40 loads; otherwise equal traces would say little about
  // the draw.
  EXPECT_NE(a.find('+'), std::string::npos);
  EXPECT_NE(a.find('-'), std::string::npos);
}

TEST_F(Sandbox, InterstitialOverlayClosesWithTheNetworksEvents) {
  auto ad = admob::InterstitialAd::create("unit");
  std::vector<std::string> events;
  ad->onAdLoaded.add([&](const void*, const admob::AdArgs&) { events.push_back("loaded"); });
  ad->onAdOpening.add([&](const void*, const admob::AdArgs&) { events.push_back("opening"); });
  ad->onAdLeavingApplication.add([&](const void*, const admob::AdArgs&) { events.push_back("left"); });
  ad->onAdClosed.add([&](const void*, const admob::AdArgs&) { events.push_back("closed"); });
  ad->loadAd(admob::AdRequest::Builder().addExtra("npa", "1").build());
  engine.runSeconds(1.1);
  ASSERT_TRUE(ad->isLoaded());
  ad->show();
  ASSERT_EQ(sandbox->overlays().overlays().size(), 1u);
  // Showing uses up the ad at once, before any frame has run, although its events wait for the
  // next one.
  EXPECT_FALSE(ad->isLoaded());
  const int id = sandbox->overlays().overlays()[0].id;
  sandbox->overlays().act(id, AdAction::Click);
  EXPECT_TRUE(sandbox->overlays().closeTop());
  EXPECT_TRUE(sandbox->overlays().overlays().empty());
  // closeTop returns whether there was an overlay to close, so the second call gives false.
  EXPECT_FALSE(sandbox->overlays().closeTop());
  EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));  // delivered in the next frame
  engine.runFrame();
  EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "left", "closed"}));
  std::vector<std::string> texts;
  for (const auto& c : sandbox->calls()) texts.push_back(c.text());
  // The record includes the queries made by the assertions above: the two isLoaded entries are the
  // checks before and after show. Another isLoaded call in this test would add a line here.
  EXPECT_EQ(texts, (std::vector<std::string>{"admob interstitial.create unit",
                                             "admob interstitial.load unit npa=1",
                                             "admob interstitial.isLoaded unit",
                                             "admob interstitial.show unit",
                                             "admob interstitial.isLoaded unit"}));
}

// The load is asked for before the host is destroyed, so its answer is still on the way when the
// host goes. The ad object itself lives on, but its callback must stay quiet.
TEST_F(Sandbox, FbCallbacksStopWhenTheirHostObjectIsGone) {
  SceneObject* host = engine.scene().create("Host");
  auto ad = fban::InterstitialAd::create("p");
  ad->registerAdForCallbacks(*host);
  int loaded = 0;
  ad->InterstitialAdDidLoad = [&] { ++loaded; };
  ad->loadAd();
  host->destroy();
  engine.runSeconds(1.5);
  EXPECT_EQ(loaded, 0);
  EXPECT_FALSE(ad->callbacksReachGame());
}

TEST_F(Sandbox, ChartboostCachesByLocationAndRecachesAfterShow) {
  using chartboost::Chartboost;
  Chartboost::createWithAppId("app", "secret-signature");
  // Automatic caching is what makes the last hasInterstitial check true: after the show nothing
  // here calls cacheInterstitial again, and the new ad needs its own 1.1 s.
  Chartboost::setAutoCacheAds(true);
  Chartboost::cacheInterstitial("Default");
  EXPECT_FALSE(Chartboost::hasInterstitial("Default"));
  engine.runSeconds(1.1);
  EXPECT_TRUE(Chartboost::hasInterstitial("Default"));
  EXPECT_FALSE(Chartboost::hasInterstitial("Other"));
  Chartboost::showInterstitial("Default");
  sandbox->overlays().closeTop();
  engine.runSeconds(1.1);
  EXPECT_TRUE(Chartboost::hasInterstitial("Default"));
  // The signature given to createWithAppId must not end up in the call record, where it could be
  // printed.
  for (const auto& c : sandbox->calls()) EXPECT_EQ(c.text().find("secret"), std::string::npos);
}

TEST_F(Sandbox, DriverSetsOutcomesAndListsCallsSinceLastAsk) {
  std::string reply;
  EXPECT_TRUE(adsDriverSet(*sandbox, "applovin", "interstitial", "silent", reply));
  EXPECT_EQ(sandbox->rule("applovin", AdFormat::Interstitial).outcome, AdOutcome::Silent);
  EXPECT_TRUE(adsDriverSet(*sandbox, "fb", "banner", "fail", reply));
  EXPECT_EQ(sandbox->rule("fb", AdFormat::Banner).outcome, AdOutcome::Fail);
  // Refused in turn for an unknown network, an unknown format and an unknown outcome.
  EXPECT_FALSE(adsDriverSet(*sandbox, "mopub", "banner", "fill", reply));
  EXPECT_FALSE(adsDriverSet(*sandbox, "fb", "video", "fill", reply));
  EXPECT_FALSE(adsDriverSet(*sandbox, "fb", "banner", "sometimes", reply));
  sandbox->record("zelvo", "show", {"video"});
  // Asking takes the calls out of the next answer, so the second ask is empty. The rule changes
  // made above are not listed as calls.
  EXPECT_EQ(adsDriverCalls(*sandbox), (std::vector<std::string>{"zelvo show video"}));
  EXPECT_TRUE(adsDriverCalls(*sandbox).empty());
  // A rule set by hand wins over the flaky draw.
  sandbox->setFlaky(true, 3);
  // The applovin interstitial was set to silent at the start of the test. If the flaky draw still
  // decided, some of these 20 loads would be expected to answer within the 4 seconds.
  int answers = 0;
  for (int i = 0; i < 20; ++i) {
    sandbox->load("applovin", AdFormat::Interstitial, [&](bool, const std::string&) { ++answers; });
  }
  engine.runSeconds(4.0);
  EXPECT_EQ(answers, 0);
}

}  // namespace
}  // namespace sky

namespace sky {
namespace {

// Taking all kMaxCalls entries puts the reading place at the end of the record. The next call
// passes the cap and drops old entries from the front, so the place must move back by as many;
// left where it was, it would skip the new call. No frame is run, since recording and taking work
// at once.
TEST(SandboxRecord, StaysBoundedAndTakeKeepsItsPlace) {
  Engine engine;
  AdSandbox s(engine);
  for (size_t i = 0; i < AdSandbox::kMaxCalls; ++i) s.record("zelvo", "isReady", {"Banner"});
  EXPECT_EQ(s.takeCalls().size(), AdSandbox::kMaxCalls);
  s.record("zelvo", "show", {"video"});  // passes the cap: the oldest half goes
  EXPECT_LE(s.calls().size(), AdSandbox::kMaxCalls);
  const auto fresh = s.takeCalls();
  ASSERT_EQ(fresh.size(), 1u);
  EXPECT_EQ(fresh[0].text(), "zelvo show video");
}

}  // namespace
}  // namespace sky
