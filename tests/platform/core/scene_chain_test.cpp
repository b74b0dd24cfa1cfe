// Scene loads by build index: deferred to the end of the frame, last request wins, the whole
// scene is replaced, surviving objects keep their state and their references to the old
// scene read empty.
#include <gtest/gtest.h>

#include "platform/core/engine.h"

using namespace sky;

namespace {

struct Keeper : Component {
  int frames = 0;
  Ref<SceneObject> other;
  void onFrame() override { ++frames; }
};

void installBuilder(Engine& e) {
  e.setBuildList({"zero", "one", "two"});
  e.setSceneBuilder([](Engine&, const std::string& name,
                       std::vector<std::shared_ptr<SceneObject>>& out, std::string&) {
    out.push_back(SceneObject::make("root-" + name));
    return true;
  });
}

TEST(SceneChain, LoadReplacesTheSceneAtTheEndOfTheFrame) {
  Engine e;
  installBuilder(e);
  ASSERT_TRUE(e.loadNow(0));
  EXPECT_EQ(e.currentSceneIndex(), 0);
  auto* keeperObj = e.scene().create("keeper");
  keeperObj->setSurvivesLoad(true);
  auto* keeper = keeperObj->addComponent<Keeper>();
  keeper->other = refTo(e.scene().find("root-zero"));
  e.runFrame();
  e.requestLoad(2);
  e.requestLoad(1);  // the last request of the frame wins
  EXPECT_NE(e.scene().find("root-zero"), nullptr);
  e.runFrame();
  EXPECT_EQ(e.currentSceneIndex(), 1);
  EXPECT_EQ(e.scene().find("root-zero"), nullptr);
  EXPECT_NE(e.scene().find("root-one"), nullptr);
  EXPECT_EQ(e.scene().find("keeper"), keeperObj);
  EXPECT_FALSE(keeper->other);  // the old scene is gone
  EXPECT_EQ(keeper->frames, 2);
  e.runFrame();
  EXPECT_EQ(keeper->frames, 3);  // still running in the new scene
}

TEST(SceneChain, IndexOutsideTheBuildListIsRefused) {
  Engine e;
  installBuilder(e);
  ASSERT_TRUE(e.loadNow(0));
  e.requestLoad(7);
  e.runFrame();
  EXPECT_EQ(e.currentSceneIndex(), 0);
  EXPECT_TRUE(e.log().contains("scene load refused: index 7 is not in the build list"));
}

}  // namespace
