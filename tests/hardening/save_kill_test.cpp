// kill -9 at random moments of the whole game played from the start-up scene, a hundred times,
// each new process resuming on the same save: the save always reads cleanly and never holds
// less progress than the run last said had reached the disk.
#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <thread>

#include "tests/e2e/run_skybus.h"
#include "tests/hardening/saved_progress.h"
#include "tests/platform/store/temp_dir.h"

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

size_t tempsLeft(const fs::path& dir) {
  size_t n = 0;
  for (const auto& e : fs::directory_iterator(dir)) n += e.path().filename().string().rfind("prefs.txt.tmp", 0) == 0;
  return n;
}

bool lockedOut(const RunResult& r) { return r.err.find("is in use by another game") != std::string::npos; }

// `games` games at a time on the one save folder: the first to start owns it and saves, the
// other plays without saving. Each run is cut at a moment of the games' play; with two, the
// games are killed one after the other in a random order, a random while apart.
void killAcrossTheLevels(int games) {
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  const std::vector<int64_t> prices = busPrices(assets);
  ASSERT_GE(prices.size(), 2u) << "no bus prices in the showroom's scene data";
  TempDir save;
  const std::vector<std::string> args = {"--headless", "--autopilot", "--save-dir", save.path().string(),
                                         "--assets", assets.string()};
  std::mt19937 rng(kSeed + static_cast<uint32_t>(games));
  std::uniform_real_distribution<double> unit(0.0, 1.0);

  SavedProgress floor;  // what the save held after the previous kill
  double startup = 0.3;  // seconds from the start to the first level, as the last run took
  bool gridDone = false;  // the last level has been completed once
  int kills = 0;
  int runs = 0;
  int endedAlone = 0;
  int lockedOutRuns = 0;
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
    const double apart = unit(rng) * 0.3;
    const bool secondFirst = rng() % 2 == 1;
    SCOPED_TRACE("run " + std::to_string(runs));

    std::vector<SkybusChild> children;
    for (int g = 0; g < games; ++g) children.push_back(startSkybus(args));
    if (secondFirst) std::reverse(children.begin(), children.end());
    const auto t0 = Clock::now();
    std::optional<Clock::time_point> armed;
    double wait = 0.0;
    std::vector<bool> killed(children.size(), false);
    std::optional<double> startedAt;
    auto allEnded = [&] {
      bool all = true;
      for (auto& c : children) all = c.ended() && all;
      return all;
    };
    while (!allEnded()) {
      const auto now = Clock::now();
      const double since = std::chrono::duration<double>(now - t0).count();
      std::string out;
      for (const auto& c : children) out += c.outSoFar();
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
      const double armedFor = armed ? std::chrono::duration<double>(now - *armed).count() - wait : -1.0;
      for (size_t g = 0; g < children.size(); ++g) {
        if (!killed[g] && !children[g].ended() && armedFor >= static_cast<double>(g) * apart) {
          ::kill(children[g].pid, SIGKILL);
          killed[g] = true;
        }
      }
      ASSERT_LT(since, 600.0) << "a run went on for ten minutes";
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::vector<RunResult> results;
    for (auto& c : children) results.push_back(waitSkybus(c));
    int saving = 0;
    for (size_t g = 0; g < results.size(); ++g) {
      const RunResult& r = results[g];
      if (killed[g] && r.exitCode == 128 + SIGKILL) {
        if (g == 0) {
          ++kills;
          ++killsByLevel[levelInPlay(r.out)];
        }
      } else {
        // It ended before the kill landed: only a run that completed the grid may, and one
        // locked out of the folder ends with 5.
        ASSERT_EQ(r.exitCode, lockedOut(r) ? 5 : 0) << r.out << r.err;
        if (g == 0) ++endedAlone;
      }
      if (r.out.find("autopilot: level 15: completed in ") != std::string::npos) gridDone = true;
      if (lockedOut(r)) {
        ++lockedOutRuns;
        EXPECT_EQ(countLines(r.out, "autopilot: saved: "), 0u) << "a game locked out said it saved\n" << r.out;
      }
      saving += countLines(r.out, "autopilot: saved: ") > 0 ? 1 : 0;
    }
    ASSERT_LE(saving, 1) << "two games saved to one folder";
    if (startedAt) startup = *startedAt;

    // The save reads cleanly and holds at least what the runs said they had saved; a kill
    // leaves at most the temp of the one write it cut.
    ASSERT_TRUE(noBadFile(save.path())) << "a kill left a save that did not read";
    ASSERT_LE(tempsLeft(save.path()), 1u);
    PreferenceStore store(save.path());
    ASSERT_EQ(store.problem(), "");
    ASSERT_EQ(tempsLeft(save.path()), 0u) << "a stale temp was not cleaned up";
    const SavedProgress now = progressOf(store, prices);
    for (const RunResult& r : results) {
      const std::optional<SavedProgress> said = lastSavedLine(r.out, prices);
      if (said) {
        ASSERT_GE(now.unlocked, said->unlocked) << r.out;
        ASSERT_GE(now.earned, said->earned) << r.out;
      }
    }
    ASSERT_GE(now.unlocked, floor.unlocked);
    ASSERT_GE(now.earned, floor.earned);
    floor = now;
  }
  ASSERT_EQ(kills, kKills) << "runs " << runs;
  if (games > 1) {
    EXPECT_GT(lockedOutRuns, kKills / 2) << "the games seldom met on the folder";
  }

  // One last run goes through to the end of the grid; a second game beside it saves nothing.
  std::vector<SkybusChild> last;
  for (int g = 0; g < games; ++g) last.push_back(startSkybus(args));
  int owners = 0;
  for (auto& c : last) {
    const RunResult r = waitSkybus(c);
    ASSERT_EQ(r.exitCode, lockedOut(r) ? 5 : 0) << r.out << r.err;
    owners += lockedOut(r) ? 0 : 1;
  }
  EXPECT_EQ(owners, 1);
  ASSERT_TRUE(noBadFile(save.path()));
  PreferenceStore store(save.path());
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(store.getInt("unlocklevelno"), 15);
  EXPECT_GE(progressOf(store, prices).earned, floor.earned);

  std::string spread;
  for (const auto& [level, n] : killsByLevel) spread += " " + std::to_string(level) + ":" + std::to_string(n);
  std::printf("%d game(s) on the folder: kills survived %d in %d runs (%d ended by themselves, %d locked out), "
              "by level in play:%s\n",
              games, kills, runs, endedAlone, lockedOutRuns, spread.c_str());
}

TEST(SaveKill, AHundredKillsAcrossTheLevelsLoseNothingThatWasSaved) { killAcrossTheLevels(1); }

TEST(SaveKill, TwoGamesOnOneFolderKilledAHundredTimesLoseNothingThatWasSaved) { killAcrossTheLevels(2); }

}  // namespace
}  // namespace sky::test
