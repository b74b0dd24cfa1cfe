// The whole game from the start-up scene with misbehaving ad networks: flaky fills, with and
// without the sandbox's chaos, several seeds at once. Every run must finish all fifteen
// levels without a crash and save exactly what a clean run saves.
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

// key=value lines of --print-save; -1 when the key is missing or not a number.
long savedInt(const RunResult& saved, const std::string& key) {
  for (const auto& l : saved.lines()) {
    if (l.rfind(key + "=", 0) != 0) continue;
    try {
      return std::stol(l.substr(key.size() + 1));
    } catch (...) {
      return -1;
    }
  }
  return -1;
}

// "... cash spent N, ..." of the summary line; -1 when absent.
long cashSpent(const std::string& summary) {
  const std::string tag = "cash spent ";
  const auto at = summary.find(tag);
  if (at == std::string::npos) return -1;
  try {
    return std::stol(summary.substr(at + tag.size()));
  } catch (...) {
    return -1;
  }
}

struct AdRun {
  uint64_t seed;
  bool chaos;
};

TEST(AdFaultsAutopilot, FlakyAndChaoticAdsLoseNothing) {
  // What a clean run ends with: every level unlocked, 79500 earned in all.
  constexpr long kEarned = 79500;
  const std::vector<AdRun> runs = {{1, false}, {2, false}, {1, true}, {3, true}};
  std::vector<TempDir> saves(runs.size());
  std::vector<std::future<std::pair<RunResult, RunResult>>> done;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::vector<std::string> args{"--headless", "--autopilot", "--save-dir",
                                  saves[i].path().string(), "--ads", "flaky", "--seed",
                                  std::to_string(runs[i].seed), "--max-seconds", "7200"};
    if (runs[i].chaos) args.push_back("--ad-chaos");
    const std::string dir = saves[i].path().string();
    done.push_back(std::async(std::launch::async, [args, dir] {
      RunResult played = runSkybus(args);
      RunResult saved = runSkybus({"--print-save", "--save-dir", dir});
      return std::make_pair(played, saved);
    }));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const auto [played, saved] = done[i].get();
    SCOPED_TRACE("seed " + std::to_string(runs[i].seed) + (runs[i].chaos ? " with chaos" : ""));
    EXPECT_EQ(played.exitCode, 0) << played.err.substr(0, 4000);
    ASSERT_FALSE(played.lines().empty());
    const std::string summary = played.lines().back();
    EXPECT_EQ(summary.rfind("autopilot: levels completed 15 of 15, crashes 0, ", 0), 0u) << summary;
    EXPECT_NE(summary.find("levels failed 0"), std::string::npos) << summary;
    EXPECT_EQ(savedInt(saved, "unlocklevelno"), 15) << saved.out;
    const long cash = savedInt(saved, "cash");
    const long spent = cashSpent(summary);
    ASSERT_GE(cash, 0) << saved.out;
    ASSERT_GE(spent, 0) << summary;
    EXPECT_EQ(cash + spent, kEarned) << saved.out << summary;
  }
}

}  // namespace
}  // namespace sky::test
