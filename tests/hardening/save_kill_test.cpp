// kill -9 at random moments of the whole game played from the start-up scene, a hundred times,
// each new process resuming on the same save: the save always reads cleanly and never holds
// less progress than the run last said had reached the disk.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "tests/e2e/run_skybus.h"
#include "tests/hardening/saved_progress.h"
#include "tests/store/temp_dir.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kKills = 100;
constexpr int kMostRuns = 300;
constexpr uint32_t kSeed = 20250611u;

// Where a run is cut. The moments are events the run prints, plus a random delay, so the kills
// spread the same way over the game on a fast machine and a slow one.
enum class Moment {
  Screens,          // from the start: loading, consent, menu, level selection, showroom
  EarlyInLevel,     // after the level started: the take-off and the first leg
  AfterSave,        // after the run's n-th flush of progress: the next write may be under way
  AfterCompletion,  // after the first level completed: its save, the menu, the grid, the showroom
};

size_t occurrences(const std::string& out, const std::string& what) {
  size_t n = 0;
  for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
  return n;
}

// The level of the last "autopilot: level N: started" line, 0 before the first.
int levelInPlay(const std::string& out) {
  int level = 0;
  std::istringstream s(out);
  for (std::string l; std::getline(s, l);) {
    int n = 0;
    int used = 0;
    if (std::sscanf(l.c_str(), "autopilot: level %d: started%n", &n, &used) == 1 &&
        static_cast<size_t>(used) == l.size())
      level = n;
  }
  return level;
}

bool noBadFile(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().filename().string().rfind("prefs.bad-", 0) == 0) return false;
  }
  return true;
}

TEST(SaveKill, AHundredKillsAcrossTheLevelsLoseNothingThatWasSaved) {
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  const std::vector<int64_t> prices = busPrices(assets);
  ASSERT_GE(prices.size(), 2u) << "no bus prices in the showroom's scene data";
  TempDir save;
  const std::vector<std::string> args = {"--headless", "--autopilot", "--save-dir", save.path().string(),
                                         "--assets", assets.string()};
  std::mt19937 rng(kSeed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);

  SavedProgress floor;  // what the save held after the previous kill
  double startup = 0.3;  // seconds from the start to the first level, as the last run took
  bool gridDone = false;  // the last level has been completed once
  int kills = 0;
  int runs = 0;
  int endedAlone = 0;
  std::map<int, int> killsByLevel;  // 0: in the screens before the first level
  while (kills < kKills && runs < kMostRuns) {
    ++runs;
    const double roll = unit(rng);
    // Once the grid is done a completion ends the run by itself: cut elsewhere.
    const Moment moment = roll < 0.25   ? Moment::Screens
                          : roll < 0.52 ? Moment::EarlyInLevel
                          : roll < 0.80 || gridDone ? Moment::AfterSave
                                                    : Moment::AfterCompletion;
    const double delay = unit(rng);
    const size_t saves = 1 + rng() % 4;
    SCOPED_TRACE("run " + std::to_string(runs));

    SkybusChild child = startSkybus(args);
    const auto t0 = Clock::now();
    std::optional<Clock::time_point> armed;
    double wait = 0.0;
    bool killed = false;
    std::optional<double> startedAt;
    while (!child.ended()) {
      const auto now = Clock::now();
      const double since = std::chrono::duration<double>(now - t0).count();
      const std::string out = child.outSoFar();
      if (!startedAt && occurrences(out, ": started\n") > 0) startedAt = since;
      if (!armed) {
        switch (moment) {
          case Moment::Screens:
            armed = t0;
            wait = delay * startup * 1.2;
            break;
          case Moment::EarlyInLevel:
            if (occurrences(out, ": started\n") > 0) armed = now, wait = delay * 1.0;
            break;
          case Moment::AfterSave:
            if (occurrences(out, "autopilot: saved: ") >= saves) armed = now, wait = delay * 0.02;
            break;
          case Moment::AfterCompletion:
            if (occurrences(out, ": completed in ") > 0) armed = now, wait = delay * 0.3;
            break;
        }
      }
      if (armed && std::chrono::duration<double>(now - *armed).count() >= wait) {
        ::kill(child.pid, SIGKILL);
        killed = true;
        break;
      }
      ASSERT_LT(since, 600.0) << "a run went on for ten minutes";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const RunResult r = waitSkybus(child);
    if (killed && r.exitCode == 128 + SIGKILL) {
      ++kills;
      ++killsByLevel[levelInPlay(r.out)];
    } else {
      // It ended before the kill landed: only a run that completed the grid may.
      ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
      ++endedAlone;
    }
    if (startedAt) startup = *startedAt;
    if (r.out.find("autopilot: level 15: completed in ") != std::string::npos) gridDone = true;

    // The save reads cleanly and holds at least what the run said it had saved.
    ASSERT_TRUE(noBadFile(save.path())) << "a kill left a save that did not read";
    PreferenceStore store(save.path());
    ASSERT_EQ(store.problem(), "");
    const SavedProgress now = progressOf(store, prices);
    const std::optional<SavedProgress> said = lastSavedLine(r.out, prices);
    if (said) {
      ASSERT_GE(now.unlocked, said->unlocked) << r.out;
      ASSERT_GE(now.earned, said->earned) << r.out;
    }
    ASSERT_GE(now.unlocked, floor.unlocked) << r.out;
    ASSERT_GE(now.earned, floor.earned) << r.out;
    floor = now;
  }
  ASSERT_EQ(kills, kKills) << "runs " << runs;

  // One last run goes through to the end of the grid.
  const RunResult last = runSkybus(args);
  ASSERT_EQ(last.exitCode, 0) << last.out << last.err;
  ASSERT_TRUE(noBadFile(save.path()));
  PreferenceStore store(save.path());
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(store.getInt("unlocklevelno"), 15);
  EXPECT_GE(progressOf(store, prices).earned, floor.earned);

  std::string spread;
  for (const auto& [level, n] : killsByLevel) spread += " " + std::to_string(level) + ":" + std::to_string(n);
  std::printf("kills survived %d in %d runs (%d ended by themselves), by level in play:%s\n", kills, runs,
              endedAlone, spread.c_str());
}

}  // namespace
}  // namespace sky::test
