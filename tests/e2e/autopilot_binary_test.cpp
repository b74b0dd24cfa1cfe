// skybus --headless --autopilot through the real binary: the progress lines, the exit codes and
// the saved progress that --print-save shows afterwards.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {

namespace {
// Compares whole lines, so a search for "cash 1500" does not accept "cash 15000".
bool hasLine(const RunResult& r, const std::string& line) {
  for (const auto& l : r.lines()) {
    if (l == line) return true;
  }
  return false;
}
}  // namespace

TEST(AutopilotBinary, PlaysLevelOneAndSavesTheNextLevel) {
  TempDir save;
  // A store that holds "unlocklevelno" = 1, as the level selection leaves it.
  runSkybus({"--headless", "--drive", "--save-dir", save.path().string()}, "pref unlocklevelno 1\nquit\n");
  // The save directory is all that joins the three processes: the first leaves the unlocked level
  // there, this one plays on it, and the last prints what was stored.
  const RunResult r = runSkybus({"--headless", "--autopilot", "--level", "1", "--save-dir",
                                 save.path().string(), "--max-seconds", "600"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(hasLine(r, "autopilot: level 1: stop 1 served")) << r.out;
  EXPECT_TRUE(hasLine(r, "autopilot: level 1: passengers aboard 3")) << r.out;
  // Three passengers aboard at 500 each make the 1500.
  EXPECT_TRUE(hasLine(r, "autopilot: level 1: cash 1500")) << r.out;
  EXPECT_TRUE(hasLine(r, "autopilot: level 1: drop-off reached")) << r.out;
  // Stops here on empty output, since back() on an empty vector is undefined.
  ASSERT_FALSE(r.lines().empty());
  // Searching backwards from position 0 can match only at the start of the line, so 0 means the
  // line begins with this text. The seconds that follow vary and are not compared.
  EXPECT_EQ(r.lines().back().rfind("autopilot: levels completed 1 of 1, crashes 0, game seconds ", 0), 0u)
      << r.lines().back();

  const RunResult saved = runSkybus({"--print-save", "--save-dir", save.path().string()});
  EXPECT_TRUE(hasLine(saved, "levelno=2")) << saved.out;
  EXPECT_TRUE(hasLine(saved, "unlocklevelno=2")) << saved.out;
  EXPECT_TRUE(hasLine(saved, "cash=1500")) << saved.out;
}

TEST(AutopilotBinary, StopsWithThreeAtTheTimeLimit) {
  TempDir save;
  const RunResult r = runSkybus({"--headless", "--autopilot", "--level", "13", "--save-dir",
                                 save.path().string(), "--max-seconds", "20"});
  // Code 3 tells a run cut off by the limit from a completed one, which ends with 0.
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_TRUE(hasLine(r, "autopilot: time limit reached")) << r.out;
  ASSERT_FALSE(r.lines().empty());
  EXPECT_EQ(r.lines().back().rfind("autopilot: levels completed 0 of 1, crashes 0", 0), 0u) << r.out;
}

}  // namespace sky::test
