// skybus --autopilot from the start-up scene through the real binary: the whole game as a new
// player plays it (consent, menu, level selection, showroom, loading, level, back to the menu),
// and the progress it leaves in the save.
#include <charconv>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {

namespace {

// Lines that start with `prefix` (and, with `exact`, say nothing more).
size_t count(const RunResult& r, const std::string& prefix, bool exact = false) {
  size_t n = 0;
  for (const auto& l : r.lines()) {
    if (exact ? l == prefix : l.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

// "autopilot: level 7: completed in 12.5 s, ..." and the like: any level, then `what`.
size_t countLevelLines(const RunResult& r, const std::string& what) {
  size_t n = 0;
  for (const auto& l : r.lines()) {
    int level = 0;
    int used = 0;
    if (std::sscanf(l.c_str(), "autopilot: level %d: %n", &level, &used) == 1 && used > 0 &&
        l.compare(static_cast<size_t>(used), what.size(), what) == 0)
      ++n;
  }
  return n;
}

std::map<std::string, int> saved(const TempDir& save) {
  std::map<std::string, int> out;
  const RunResult r = runSkybus({"--print-save", "--save-dir", save.path().string()});
  for (const auto& l : r.lines()) {
    // The value follows the last '=' (a key may hold one); a line that does not parse is skipped.
    const size_t eq = l.rfind('=');
    int v = 0;
    if (eq == std::string::npos) continue;
    const auto [end, ec] = std::from_chars(l.data() + eq + 1, l.data() + l.size(), v);
    if (ec == std::errc() && end == l.data() + l.size()) out[l.substr(0, eq)] = v;
  }
  return out;
}

struct Summary {
  bool found = false;
  int completed = -1, of = -1, crashes = -1, spent = -1, bought = -1, failed = -1;
};

Summary summaryOf(const RunResult& r) {
  Summary s;
  const auto lines = r.lines();
  if (lines.empty()) return s;
  double seconds = 0.0;
  int used = 0;
  const int got = std::sscanf(lines.back().c_str(),
                              "autopilot: levels completed %d of %d, crashes %d, game seconds %lf, "
                              "cash spent %d, buses bought %d, levels failed %d%n",
                              &s.completed, &s.of, &s.crashes, &seconds, &s.spent, &s.bought,
                              &s.failed, &used);
  s.found = got == 7 && static_cast<size_t>(used) == lines.back().size();
  return s;
}

}  // namespace

// A fresh save: consent, then fifteen rounds of menu, level selection, showroom, level.
TEST(AutopilotJourney, PlaysTheWholeGameFromTheStartUpScene) {
  TempDir save;
  const RunResult r = runSkybus({"--headless", "--autopilot", "--max-seconds", "20000", "--save-dir",
                                 save.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  // The screens in order; the "saved:" lines of the store's flushes come in between.
  std::vector<std::string> lines;
  for (const auto& l : r.lines()) {
    if (l.rfind("autopilot: saved: ", 0) != 0) lines.push_back(l);
  }
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "autopilot: consent: agreed");
  EXPECT_EQ(lines[1], "autopilot: menu: play");

  // Every screen once per level, the levels in order.
  EXPECT_EQ(count(r, "autopilot: consent: agreed", true), 1u);
  EXPECT_EQ(count(r, "autopilot: menu: play", true), 15u);
  EXPECT_EQ(count(r, "autopilot: showroom: play bus "), 15u);
  EXPECT_EQ(countLevelLines(r, "completed in "), 15u);
  int expected = 1;
  for (const auto& l : lines) {
    if (l.rfind("autopilot: level selection: level ", 0) != 0) continue;
    EXPECT_EQ(l, "autopilot: level selection: level " + std::to_string(expected)) << r.out;
    ++expected;
  }
  EXPECT_EQ(expected, 16);
  EXPECT_EQ(countLevelLines(r, "failed"), 0u);

  const Summary s = summaryOf(r);
  ASSERT_TRUE(s.found) << r.out;
  EXPECT_EQ(s.completed, 15);
  EXPECT_EQ(s.of, 15);
  EXPECT_EQ(s.failed, 0);
  EXPECT_GE(s.bought, 1);
  EXPECT_EQ(count(r, "autopilot: showroom: bought bus "),
            static_cast<size_t>(s.bought));

  const auto store = saved(save);
  EXPECT_EQ(store.count("GDPRPolicy"), 1u);
  EXPECT_EQ(store.count("GDPRPolicy") ? store.at("GDPRPolicy") : -1, 1);
  EXPECT_EQ(store.count("unlocklevelno") ? store.at("unlocklevelno") : -1, 15);
  // Three passengers at each of the 53 stops, 500 a passenger.
  ASSERT_EQ(store.count("cash"), 1u);
  EXPECT_EQ(store.at("cash") + s.spent, 79500);
  // The buses bought are owned, the next one is not.
  for (int i = 0; i <= s.bought; ++i) {
    const std::string key = "vehicle" + std::to_string(i) + "lock";
    EXPECT_EQ(store.count(key) ? store.at(key) : 0, 1) << key;
  }
  const std::string notBought = "vehicle" + std::to_string(s.bought + 1) + "lock";
  EXPECT_NE(store.count(notBought) ? store.at(notBought) : 0, 1);
}

// A player coming back: consent given, level 3 open and exactly the price of bus 1 in cash.
// The grid offers level 3, the purchase takes all of it, and the run stops after one level.
TEST(AutopilotJourney, ResumesAtTheOpenLevelAndBuysWithExactlyThePrice) {
  TempDir save;
  runSkybus({"--headless", "--drive", "--save-dir", save.path().string()},
            "pref GDPRPolicy 1\npref unlocklevelno 3\npref cash 4000\nquit\n");
  const RunResult r = runSkybus({"--headless", "--autopilot", "--scene", "0", "--levels", "3-3",
                                 "--max-seconds", "2000", "--save-dir", save.path().string()});
  ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_EQ(count(r, "autopilot: consent: agreed", true), 0u);
  EXPECT_EQ(count(r, "autopilot: level selection: level 3", true), 1u) << r.out;
  EXPECT_EQ(count(r, "autopilot: showroom: bought bus 1 for 4000, cash 0", true), 1u) << r.out;
  EXPECT_EQ(count(r, "autopilot: showroom: play bus 1", true), 1u) << r.out;
  const Summary s = summaryOf(r);
  ASSERT_TRUE(s.found) << r.out;
  EXPECT_EQ(s.completed, 1);
  EXPECT_EQ(s.of, 1);
  EXPECT_EQ(s.spent, 4000);
  EXPECT_EQ(s.bought, 1);
  const auto store = saved(save);
  EXPECT_EQ(store.count("unlocklevelno") ? store.at("unlocklevelno") : -1, 4);
  // Level 3 opens two stops.
  EXPECT_EQ(store.count("cash") ? store.at("cash") : -1, 3000);
  EXPECT_EQ(store.count("vehicle1lock") ? store.at("vehicle1lock") : -1, 1);
}

}  // namespace sky::test
