/*
 * Checks that the scene names compiled into the game equal the build list in the assets, order
 * included, because SceneList's constants are used as indexes into that list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/flow/scene_list.h"
#include "platform/data/scene_loader.h"

namespace sky {
namespace {

TEST(SceneList, MatchesTheShippedBuildList) {
  std::vector<std::string> scenes;
  std::string error;
  ASSERT_TRUE(readBuildList(std::string(SKYBUS_SOURCE_DIR) + "/assets", scenes, error)) << error;
  std::vector<std::string> named(std::begin(SceneList::kFiles), std::end(SceneList::kFiles));
  EXPECT_EQ(scenes, named);
  // Ends the test before a short list is indexed past its end.
  ASSERT_LT(SceneList::Level, static_cast<int>(scenes.size()));
  EXPECT_EQ(scenes[SceneList::Level], "level.json");
  EXPECT_EQ(scenes[SceneList::Startup], "startup.json");
}

}  // namespace
}  // namespace sky
