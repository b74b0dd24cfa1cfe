// The autopilot plays whole levels of the generated scene with real physics, through input
// alone, and the saved progress shows it.
#include <sstream>

#include <gtest/gtest.h>

#include "app/autopilot/autopilot.h"
#include "platform/physics/collider.h"
#include "tests/e2e/level_game.h"

namespace sky::test {

namespace {
struct Played {
  int code = -1;
  std::string log;
};

Played play(LevelGame& g, autopilot::AutopilotOptions o) {
  std::ostringstream out;
  autopilot::Autopilot pilot(*g.engine, o, out);
  Played p;
  p.code = pilot.run();
  p.log = out.str();
  return p;
}
}  // namespace

TEST(AutopilotE2E, CompletesLevelOne) {
  LevelGame g;
  g.store->setInt("unlocklevelno", 1);
  autopilot::AutopilotOptions o;
  o.level = 1;
  o.maxSeconds = 400.0;
  const Played p = play(g, o);
  std::cout << p.log;
  EXPECT_EQ(p.code, 0);
  EXPECT_EQ(g.store->getInt("cash"), 1500);
  EXPECT_EQ(g.store->getInt("levelno"), 2);
  EXPECT_EQ(g.store->getInt("unlocklevelno"), 2);
}

}  // namespace sky::test

namespace sky::test {

TEST(AutopilotE2E, CompletesLevelThirteen) {
  LevelGame g;
  g.store->setInt("unlocklevelno", 13);
  autopilot::AutopilotOptions o;
  o.level = 13;
  o.maxSeconds = 1200.0;
  const Played p = play(g, o);
  std::cout << p.log;
  EXPECT_EQ(p.code, 0);
  // Five stops of three passengers each.
  EXPECT_EQ(g.store->getInt("cash"), 7500);
  EXPECT_EQ(g.store->getInt("levelno"), 14);
  EXPECT_EQ(g.store->getInt("unlocklevelno"), 14);
}

}  // namespace sky::test

namespace sky::test {

// Fifteen levels in a row through the next-level button: three passengers at each of the
// 53 stops that they open.
TEST(AutopilotE2E, PlaysLevelsOneToFifteenInARow) {
  LevelGame g;
  g.store->setInt("unlocklevelno", 1);
  autopilot::AutopilotOptions o;
  o.levels = std::pair<int, int>{1, 15};
  o.maxSeconds = 6000.0;
  const Played p = play(g, o);
  EXPECT_EQ(p.code, 0) << p.log;
  size_t served = 0;
  for (size_t at = p.log.find(" served\n"); at != std::string::npos; at = p.log.find(" served\n", at + 1)) {
    ++served;
  }
  EXPECT_EQ(served, 53u);
  EXPECT_NE(p.log.find("autopilot: level 15: completed"), std::string::npos);
  EXPECT_EQ(g.store->getInt("levelno"), 1);
  EXPECT_EQ(g.store->getInt("unlocklevelno"), 15);
  EXPECT_EQ(g.store->getInt("cash"), 79500);
}

}  // namespace sky::test

namespace sky::test {

// A tower tagged "building", taller than the cruise height, between the spawn place and the
// open stop: the bus flies into it. With a rewarded video ready the autopilot takes the offer,
// watches it, climbs over the tower and still completes the level.
TEST(AutopilotE2E, TakesTheVideoOfferAfterACrash) {
  LevelGame g;
  g.store->setInt("levelno", 1);
  ASSERT_TRUE(g.engine->loadNow(0)) << g.engine->lastError();
  g.engine->runFrame();
  SceneObject* stop = nullptr;
  for (const auto& root : g.engine->scene().roots()) {
    if (root->activeInTree() && root->findChild("passenger") != nullptr) stop = root.get();
  }
  ASSERT_NE(stop, nullptr);
  const Vec3 mid = stop->position() * 0.5f;
  SceneObject* tower = g.engine->scene().create("Tower");
  tower->setTag("building");
  tower->setLocalPosition(Vec3{mid.x, 22.5f, mid.z});
  tower->addComponent<BoxCollider>()->setSize(Vec3{8.0f, 45.0f, 8.0f});
  // The ads manager loads its rewarded videos meanwhile.
  g.engine->runSeconds(3.0);
  autopilot::AutopilotOptions o;
  o.loadLevelScene = false;
  o.maxSeconds = 600.0;
  const Played p = play(g, o);
  EXPECT_EQ(p.code, 0) << p.log;
  EXPECT_NE(p.log.find("crashed, watching the video to go on"), std::string::npos) << p.log;
  EXPECT_NE(p.log.find("watched a video"), std::string::npos) << p.log;
  EXPECT_NE(p.log.find("crashes 1"), std::string::npos) << p.log;
  EXPECT_EQ(g.store->getInt("cash"), 1500);
}

}  // namespace sky::test
