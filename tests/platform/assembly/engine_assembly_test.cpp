/*
 * Checks how an engine is put together from an AssemblyConfig and how it then runs its services.
 * assembleEngine() returns the engine along with direct pointers to the services it made, which
 * stay null for those left out, and an error text when it fails. The tests compare those pointers
 * with the engine's own list, since the order of that list is part of the contract. The last test
 * needs no assembly and counts physics steps on a plain Engine.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/adnet/ad_sandbox.h"
#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

// Counts the frames it takes part in, which shows whether the engine really runs a service or
// merely holds it.
struct CountingService : EngineService {
  int begun = 0;
  void beginFrame() override { ++begun; }
};

// A service is looked up by its type, so a second one of the same type would be ambiguous. The
// refusal leaves the first in place and is written to the log; a null pointer is refused too, with
// a message of its own.
TEST(Engine, RefusesASecondServiceOfOneTypeAndKeepsTheFirst) {
  Engine e;
  auto first = std::make_shared<CountingService>();
  auto second = std::make_shared<CountingService>();
  EXPECT_TRUE(e.addService(first));
  EXPECT_FALSE(e.addService(second));
  EXPECT_FALSE(e.addService(std::shared_ptr<CountingService>()));
  EXPECT_EQ(e.service<CountingService>(), first.get());
  ASSERT_EQ(e.services().size(), 1u);
  e.runFrame();
  EXPECT_EQ(first->begun, 1);
  EXPECT_EQ(second->begun, 0);  // never part of the frame
  EXPECT_TRUE(e.log().contains("service refused: the engine already has a service of that type"));
  EXPECT_TRUE(e.log().contains("service refused: none given"));
}

// The addresses of the engine's services, in their order.
std::vector<const EngineService*> order(const Engine& e) {
  // Raw pointers, so that lists are compared by identity and not by type or content.
  std::vector<const EngineService*> out;
  for (const auto& s : e.services()) out.push_back(s.get());
  return out;
}

TEST(AssembleEngine, AddsEveryServiceInTheDocumentedOrder) {
  // An empty replay is enough to have a player made.
  replay::Replay recorded;
  struct Case {
    const char* name;
    const replay::Replay* playback;
    bool record;
  };
  for (const Case& c : {Case{"plain", nullptr, false}, Case{"recording", nullptr, true},
                        Case{"playing", &recorded, false}}) {
    SCOPED_TRACE(c.name);
    AssemblyConfig cfg;
    cfg.playback = c.playback;
    cfg.record = c.record;
    AssembledEngine a = assembleEngine(cfg);
    ASSERT_TRUE(a.ok()) << a.error;
    std::vector<const EngineService*> want;
    // The player or recorder stands ahead of the input and all the other services.
    if (c.playback != nullptr) want.push_back(a.player);
    if (c.record) want.push_back(a.recorder);
    for (const EngineService* s : std::vector<const EngineService*>{a.input, a.ui, a.sandbox, a.physics, a.sound, a.store}) {
      ASSERT_NE(s, nullptr);
      want.push_back(s);
    }
    EXPECT_EQ(order(*a), want);
    EXPECT_EQ(a->service<Input>(), a.input);
    EXPECT_EQ(a->service<PreferenceStore>(), a.store);
    EXPECT_EQ(a.player != nullptr, c.playback != nullptr);
    EXPECT_EQ(a.recorder != nullptr, c.record);
  }
}

TEST(AssembleEngine, LeavesOutWhatATestDoesNotWantAndKeepsTheOrderOfTheRest) {
  AssemblyConfig cfg = AssemblyConfig::bare();
  // The temporary engine lives until the end of this statement, so the pointers are still valid
  // while order() reads them.
  EXPECT_TRUE(order(*assembleEngine(cfg)).empty());
  // The store is asked for first but still comes last in the list: the order is fixed by the
  // assembly, not by the config.
  cfg.store = StoreBackEnd::InMemory;
  cfg.input = true;
  cfg.sound = true;
  AssembledEngine a = assembleEngine(cfg);
  EXPECT_EQ(order(*a), (std::vector<const EngineService*>{a.input, a.sound, a.store}));
  EXPECT_EQ(a.ui, nullptr);
  EXPECT_EQ(a->service<PhysicsWorld>(), nullptr);
  EXPECT_EQ(a->service<AdSandbox>(), nullptr);
  EXPECT_EQ(a.store->file(), std::filesystem::path());  // in memory: no file
}

TEST(AssembleEngine, ABadAdsValueFailsAsTheCallersMistake) {
  AssemblyConfig cfg;
  cfg.adsMode = "/no/such/sandbox.json";
  AssembledEngine a = assembleEngine(cfg);
  EXPECT_FALSE(a.ok());
  // This flag sets a bad ads setting apart from other failures, such as the missing build list
  // tested further down, where it stays false.
  EXPECT_TRUE(a.badAds);
  EXPECT_NE(a.error.find("/no/such/sandbox.json"), std::string::npos) << a.error;
  // Nothing after the sandbox was made: no store took a save folder.
  EXPECT_EQ(a.store, nullptr);
}

TEST(AssembleEngine, AFolderStoreSaysItsProblemsInTheEnginesLog) {
  test::TempDir dir;
  // Put under the name the store reads, this makes it start with a problem to report.
  std::ofstream(dir.path() / PreferenceStore::kFileName) << "not a save file\n";
  AssemblyConfig cfg = AssemblyConfig::bare();
  cfg.store = StoreBackEnd::Folder;
  cfg.saveDir = dir.path();
  AssembledEngine a = assembleEngine(cfg);
  ASSERT_NE(a.store, nullptr);
  ASSERT_FALSE(a.store->problem().empty());
  // Echo is turned off before the frame after which the problem is looked for in the log.
  a->log().setEcho(false);
  a->runFrame();
  EXPECT_TRUE(a->log().contains(a.store->problem()));
  a.store->setInt("levelno", 2);
  a->runFrame();
  // A second store on the same folder reads the value back from disk, so the unreadable file did
  // not stop later saves. It is opened read-only because the first store is still alive.
  EXPECT_EQ(PreferenceStore(dir.path(), PreferenceStore::Access::ReadOnly).getInt("levelno"), 2);
}

TEST(AssembleEngine, SceneDataFromTheAssetsFolderOrItsOwnBuildList) {
  const std::filesystem::path assets = std::string(SKYBUS_SOURCE_DIR) + "/assets";
  AssemblyConfig cfg = AssemblyConfig::bare();
  cfg.assetsDir = assets;
  AssembledEngine whole = assembleEngine(cfg);
  ASSERT_TRUE(whole.ok()) << whole.error;
  EXPECT_GT(whole->sceneCount(), 1);
  // An explicit list takes the place of the one in the assets folder.
  cfg.buildList = {"level.json"};
  AssembledEngine one = assembleEngine(cfg);
  ASSERT_TRUE(one.ok()) << one.error;
  EXPECT_EQ(one->buildList(), std::vector<std::string>{"level.json"});

  // With the list cleared, the folder's own is needed again, and its absence is an error.
  cfg.buildList.clear();
  cfg.assetsDir = assets / "scenes";  // no scenes/buildlist.json below it
  AssembledEngine none = assembleEngine(cfg);
  EXPECT_FALSE(none.ok());
  EXPECT_FALSE(none.badAds);
  EXPECT_NE(none.error.find("buildlist.json"), std::string::npos) << none.error;
}

TEST(AssembleEngine, ARecordingLinkOpenerKeepsTheLinksOfAWindowedRun) {
  AssemblyConfig cfg = AssemblyConfig::bare();
  // A windowed engine with the recording opener: the web link is accepted and kept in
  // openedUrls(), while the file link is refused and leaves no trace there.
  cfg.engine.headless = false;
  cfg.links = LinkOpener::Recording;
  AssembledEngine a = assembleEngine(cfg);
  EXPECT_TRUE(a->openUrl("https://example.com/privacy"));
  EXPECT_FALSE(a->openUrl("file:///etc/passwd"));
  EXPECT_EQ(a->openedUrls(), std::vector<std::string>{"https://example.com/privacy"});
}

// Frame time, scaled by the time scale, builds up until it covers a fixed step; what is left over
// carries into the next frame.
TEST(Engine, SaysHowManyPhysicsStepsTheLastFrameRan) {
  struct Case {
    const char* name;
    float frameDt, fixedDt, timeScale;
    std::vector<int> steps;  // per frame, from the first
  };
  // At 60 fps the first frame brings 0.0167 s, less than a 0.02 step, so none runs; the second
  // makes 0.0333, which runs one and leaves 0.0133. In the long frame 0.05 runs two and leaves
  // 0.01, so the next has 0.06 and runs three. The capped case asks for 0.25 / 0.0001 = 2500 steps
  // and is held to kMaxPhysicsSteps.
  const Case cases[] = {
      {"one per frame", 0.02f, 0.02f, 1.0f, {1, 1, 1}},
      {"60 fps over 50 steps", 1.0f / 60.0f, 0.02f, 1.0f, {0, 1, 1, 1, 1, 1, 0}},
      {"a long frame", 0.05f, 0.02f, 1.0f, {2, 3, 2, 3}},
      {"paused", 0.02f, 0.02f, 0.0f, {0, 0}},
      {"capped", 0.25f, 1e-4f, 1.0f, {kMaxPhysicsSteps, kMaxPhysicsSteps}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineConfig cfg;
    cfg.frameDt = c.frameDt;
    cfg.fixedDt = c.fixedDt;
    Engine e(cfg);
    // Before any frame has run the count is zero, not left unset.
    EXPECT_EQ(e.physicsStepsLastFrame(), 0);
    e.time().setTimeScale(c.timeScale);
    std::vector<int> seen;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      e.runFrame();
      seen.push_back(e.physicsStepsLastFrame());
    }
    EXPECT_EQ(seen, c.steps);
  }
}

}  // namespace
}  // namespace sky
