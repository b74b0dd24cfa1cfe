// The summary beside the level-complete dialog, on the generated level played through by the
// autopilot: the passengers carried, the cash earned in this level (not the balance) and the
// time the best-time keeper took, while the dialog keeps its own title, message and buttons.
#include <sstream>

#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "game/flow/best_times.h"
#include "game/flow/level_best_time.h"
#include "platform/ui/text_label.h"
#include "tests/e2e/level_game.h"

namespace sky::test {

namespace {
std::string textAt(Scene& scene, const std::string& path) {
  SceneObject* o = scene.findPath(path);
  const TextLabel* l = o != nullptr ? o->getComponent<TextLabel>() : nullptr;
  return l != nullptr ? l->text : "<missing " + path + ">";
}
}  // namespace

TEST(LevelSummary, ShowsPassengersCashEarnedAndTimeAfterLevelOne) {
  LevelGame g;
  g.store->setInt("unlocklevelno", 1);
  g.store->setInt("cash", 200);  // money from before: not earned in this level
  autopilot::AutopilotOptions o;
  o.level = 1;
  o.maxSeconds = 400.0;
  std::ostringstream log;
  autopilot::Autopilot pilot(*g.engine, o, log);
  ASSERT_EQ(pilot.run(), 0) << log.str();
  ASSERT_EQ(g.store->getInt("cash"), 1700);

  Scene& scene = g.engine->scene();
  const std::string dialog = "Dialogs/LevelCompleteDialog";
  SceneObject* complete = scene.findPath(dialog);
  ASSERT_NE(complete, nullptr);
  EXPECT_TRUE(complete->activeInTree());
  EXPECT_EQ(textAt(scene, dialog + "/Panel/Title"), "LEVEL COMPLETE");
  EXPECT_EQ(textAt(scene, dialog + "/Panel/Message"), "All passengers at school!");
  EXPECT_NE(scene.findPath(dialog + "/Panel/NextLevelBtn"), nullptr);

  EXPECT_EQ(textAt(scene, dialog + "/Summary/Passengers/Value"), "3");
  EXPECT_EQ(textAt(scene, dialog + "/Summary/Cash/Value"), "+1500");
  SceneObject* keeper = scene.findPath("BestTime");
  ASSERT_NE(keeper, nullptr);
  const auto* clock = keeper->getComponent<LevelBestTime>();
  ASSERT_NE(clock, nullptr);
  EXPECT_GT(clock->elapsed(), 10.0);
  EXPECT_EQ(textAt(scene, dialog + "/Summary/Time/Value"),
            BestTimes::format(BestTimes::toHundredths(clock->elapsed())));
}

}  // namespace sky::test
