// The generated level scene loads with every reference and binding resolved, and carries what
// the level scripts rely on.
#include <gtest/gtest.h>

#include "tests/e2e/level_game.h"

namespace sky::test {

TEST(LevelScene, LoadsAndSetsUpLevelOne) {
  LevelGame g;
  g.store->setInt("levelno", 1);
  ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  g.engine->runFrames(2);
  Scene& s = g.engine->scene();
  SceneObject* bus = s.findWithTag("Player");
  ASSERT_NE(bus, nullptr);
  EXPECT_EQ(bus->name(), "bus0");
  ASSERT_NE(s.findPath("Dialogs/ObjectiveDialog"), nullptr);
  EXPECT_TRUE(s.findPath("Dialogs/ObjectiveDialog")->activeInTree());
}

}  // namespace sky::test
