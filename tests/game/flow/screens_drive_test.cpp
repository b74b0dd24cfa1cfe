// The real binary on the shipped scenes, driven as a player taps: menu, level selection,
// showroom, loading, level.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

using nlohmann::json;

namespace {

// Feeds a command script to the headless program and checks the JSON reply printed for each
// command. The temporary save directory makes it a fresh player, so level 2 and bus 1 start
// locked. The route tries the locked level, dismisses the dialog, picks level 1, looks at bus 1,
// returns to bus 0 and plays.
TEST(ScreensDrive, MenuToLevelByTaps) {
  sky::test::TempDir save;
  const auto r = sky::test::runSkybus(
      {"--headless", "--drive", "--scene", "1", "--save-dir", save.path().string()},
      "frames 2\n"
      "tap MenuCanvas/PlayButton\n"
      "frames 2\n"
      "state\n"
      "tap LevelCanvas/Grid/Level2\n"  // locked on a fresh save
      "get DialogCanvas/LockDialog\n"
      "tap DialogCanvas/LockDialog/Panel/OkButton\n"
      "tap LevelCanvas/Grid/Level1\n"
      "frames 2\n"
      "state\n"
      "tap ShowroomCanvas/NextButton\n"
      "get ShowroomCanvas/VehicleLock\n"
      "tap ShowroomCanvas/PrevButton\n"
      "tap ShowroomCanvas/PlayButton\n"
      "frames 2\n"
      "state\n"
      "seconds 4\n"
      "state\n"
      "pref levelno\n"
      "pref vehicle\n"
      "quit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<json> replies;
  for (const auto& l : r.lines()) replies.push_back(json::parse(l));
  // One reply per command, quit included, so the indices below count script lines from 0: reply 3
  // is the first state. Adding a command shifts the later ones.
  ASSERT_EQ(replies.size(), 21u) << r.out;
  for (const auto& reply : replies) EXPECT_TRUE(reply["ok"].get<bool>()) << reply.dump();
  EXPECT_EQ(replies[3]["scene"], 2);
  EXPECT_EQ(replies[4]["hit"], "LevelCanvas/LevelsLock/Lock2");
  EXPECT_EQ(replies[5]["active"], true);
  EXPECT_EQ(replies[9]["scene"], 3);
  EXPECT_EQ(replies[11]["active"], true);  // bus 1 is not owned yet
  EXPECT_EQ(replies[15]["scene"], 4);
  EXPECT_EQ(replies[17]["scene"], 5);
  EXPECT_EQ(replies[18]["value"], 1);
  // Bus 0, because the previous button was tapped before play.
  EXPECT_EQ(replies[19]["value"], 0);
}

}  // namespace
