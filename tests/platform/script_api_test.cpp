// The scripts' seam: services handed out as never-null references, the same ones the engine
// runs, and calls posted to the next frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/script_api.h"
#include "platform/sound/sound_mixer.h"
#include "platform/store/preference_store.h"
#include "platform/ui/ui_layer.h"

using namespace sky;

namespace {
// Notes when its beginFrame runs, to place posted calls in the frame, and posts one call
// from there.
class FrameMark : public EngineService {
 public:
  FrameMark(Engine& engine, std::vector<std::string>& trail) : engine_(engine), trail_(trail) {}
  void beginFrame() override {
    trail_.push_back("begin");
    // As an ad network's event does: what it posts waits for the next frame too.
    if (engine_.time().frameCount() == 1) engine_.scriptApi().post([this] { trail_.push_back("event"); });
  }

 private:
  Engine& engine_;
  std::vector<std::string>& trail_;
};
}  // namespace

TEST(ScriptApi, HandsOutTheServicesTheEngineWasGiven) {
  Engine e;
  auto input = std::make_shared<Input>();
  auto store = std::make_shared<PreferenceStore>();
  auto mixer = std::make_shared<SoundMixer>();
  e.addService(input);
  e.addService(store);
  e.addService(mixer);
  ScriptApi& game = e.scriptApi();
  EXPECT_EQ(&game.input(), input.get());
  EXPECT_EQ(&game.store(), store.get());
  EXPECT_EQ(&game.sound(), mixer.get());
  EXPECT_EQ(&game.scene(), &e.scene());
  EXPECT_EQ(&game.time(), &e.time());
}

TEST(ScriptApi, MissingServiceIsMadeOnceAndRunsAsOne) {
  Engine e;
  ScriptApi& game = e.scriptApi();
  EXPECT_EQ(e.service<PreferenceStore>(), nullptr);
  PreferenceStore& store = game.store();
  // Added to the engine, so it is the one every later look-up and the frame loop see.
  EXPECT_EQ(e.service<PreferenceStore>(), &store);
  EXPECT_EQ(&game.store(), &store);
  store.setInt("cash", 500);
  e.runFrame();
  EXPECT_EQ(game.store().getInt("cash"), 500);
  EXPECT_TRUE(store.file().empty());  // in memory: nothing written anywhere

  // Each made on first use (asked before the engine is looked at).
  Input* input = &game.input();
  UiLayer* ui = &game.ui();
  SoundMixer* mixer = &game.sound();
  PhysicsWorld* world = &game.physics();
  EXPECT_EQ(e.service<Input>(), input);
  EXPECT_EQ(e.service<UiLayer>(), ui);
  EXPECT_EQ(e.service<SoundMixer>(), mixer);
  EXPECT_EQ(e.service<PhysicsWorld>(), world);
  EXPECT_EQ(&game.input(), input);
  // A key pressed on the made Input reaches the script side in the next frame.
  game.input().pressKey(Key::W);
  e.runFrame();
  EXPECT_TRUE(input->getKeyDown(Key::W));
}

TEST(ScriptApi, PostedCallsRunAtTheStartOfTheNextFrameInPostingOrder) {
  Engine e;
  std::vector<std::string> trail;
  e.addService(std::make_shared<FrameMark>(e, trail));
  ScriptApi& game = e.scriptApi();
  game.post([&] { trail.push_back("a"); });
  game.post([&] {
    trail.push_back("b");
    game.post([&] { trail.push_back("c"); });  // waits for the frame after
  });
  EXPECT_TRUE(trail.empty());
  e.runFrame();
  EXPECT_EQ(trail, (std::vector<std::string>{"a", "b", "begin"}));
  e.runFrame();
  EXPECT_EQ(trail, (std::vector<std::string>{"a", "b", "begin", "c", "event", "begin"}));
  e.runFrame();
  EXPECT_EQ(trail.size(), 7u);
}

TEST(ScriptApi, PostedCallsDieWithTheirEngine) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    Engine e;
    e.scriptApi().post([held] { ++*held; });
    held.reset();
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

TEST(ScriptApi, RunningIsTheLiveEngine) {
  EXPECT_EQ(ScriptApi::running(), nullptr);
  {
    Engine outer;
    EXPECT_EQ(ScriptApi::running(), &outer.scriptApi());
    {
      Engine inner;
      EXPECT_EQ(ScriptApi::running(), &inner.scriptApi());
    }
    EXPECT_EQ(ScriptApi::running(), &outer.scriptApi());
  }
  EXPECT_EQ(ScriptApi::running(), nullptr);
}

TEST(ScriptApi, SceneChainGoesThroughTheEngine) {
  Engine e;
  e.setBuildList({"a", "b"});
  e.setSceneBuilder([](Engine&, const std::string& name, std::vector<std::shared_ptr<SceneObject>>& out,
                       std::string&) {
    out = {SceneObject::make(name)};
    return true;
  });
  ASSERT_TRUE(e.loadNow(0));
  ScriptApi& game = e.scriptApi();
  EXPECT_EQ(game.sceneIndex(), 0);
  game.loadScene(game.sceneIndex() + 1);
  EXPECT_EQ(game.sceneIndex(), 0);  // at the end of the frame
  e.runFrame();
  EXPECT_EQ(game.sceneIndex(), 1);
  EXPECT_NE(game.scene().find("b"), nullptr);
  EXPECT_EQ(game.create("no such template"), nullptr);
  EXPECT_TRUE(game.openLink("https://example.com/x"));
  EXPECT_FALSE(game.openLink("file:///etc/passwd"));
  EXPECT_EQ(e.openedUrls(), (std::vector<std::string>{"https://example.com/x"}));
}
