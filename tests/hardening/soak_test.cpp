// A shorter soak than scripts/soak: the autopilot plays the grid twice from the start-up scene
// with the flaky ad networks. The peak memory at the end of the last round is that of the
// first (the second round repeats the first, so growth is a leak or a cache without bound), and
// the log stays within its two files of 2 MB.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/run_skybus.h"
#include "tests/hardening/saved_progress.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 2;
constexpr uint64_t kLogCap = uint64_t{2} * 1024 * 1024;
// Room for what a second round may touch first (a bus bought late, an ad seen once) and for
// the allocator's own bookkeeping; a leak of a few kB a frame passes it within a round.
constexpr int64_t kSlackKb = 4 * 1024;
constexpr double kSlackShare = 0.05;

// The peak memory of each "autopilot: round R of N: done, peak memory K kB" line, round 1 first.
std::vector<int64_t> roundPeaks(const RunResult& r) {
  std::vector<int64_t> peaks;
  for (const auto& l : r.lines()) {
    int round = 0;
    int of = 0;
    long long kb = 0;
    if (std::sscanf(l.c_str(), "autopilot: round %d of %d: done, peak memory %lld kB", &round, &of, &kb) == 3 &&
        round == static_cast<int>(peaks.size()) + 1)
      peaks.push_back(kb);
  }
  return peaks;
}

// A log left by earlier runs, this close to the cap: a frame's runs of one line are written
// once with a count, so two rounds alone no longer fill a file.
void leaveAnAlmostFullLog(const fs::path& dir) {
  constexpr uint64_t kRoom = 16 * 1024;
  std::FILE* f = std::fopen((dir / "skybus.log").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  const std::string line = "a line from an earlier run\n";
  for (uint64_t n = 0; n + line.size() <= kLogCap - kRoom; n += line.size()) std::fputs(line.c_str(), f);
  std::fclose(f);
}

TEST(Soak, TwoRoundsWithFlakyAdsKeepMemoryFlatAndTheLogCapped) {
  TempDir save;
  ASSERT_NO_FATAL_FAILURE(leaveAnAlmostFullLog(save.path()));
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  // A freed block waits in the sanitizer's quarantine, which would read as growth: keep it small.
  const RunResult r = runSkybus({"--headless", "--autopilot", "--rounds", std::to_string(kRounds), "--ads", "flaky",
                                 "--save-dir", save.path().string(), "--assets", assets.string()},
                                {}, {"ASAN_OPTIONS=quarantine_size_mb=1:thread_local_quarantine_size_kb=64:"
                                     "detect_leaks=1:halt_on_error=1"});
  ASSERT_EQ(r.exitCode, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0) << r.err;
  const std::string all = std::to_string(15 * kRounds);
  EXPECT_EQ(countLines(r.out, "autopilot: levels completed " + all + " of " + all + ", "), 1u);

  const std::vector<int64_t> peaks = roundPeaks(r);
  ASSERT_EQ(peaks.size(), static_cast<size_t>(kRounds)) << r.out;
  const int64_t allowed = peaks.front() + std::max<int64_t>(kSlackKb, static_cast<int64_t>(peaks.front() * kSlackShare));
  EXPECT_LE(peaks.back(), allowed) << "peak memory after round 1 " << peaks.front() << " kB, after round " << kRounds
                                   << " " << peaks.back() << " kB";
  std::printf("peak memory after round 1 %lld kB, after round %d %lld kB\n", static_cast<long long>(peaks.front()),
              kRounds, static_cast<long long>(peaks.back()));

  // The game logs enough that the file has rotated by now; each stays within its cap.
  const fs::path log = save.path() / "skybus.log";
  const fs::path older = save.path() / "skybus.log.1";
  ASSERT_TRUE(fs::exists(log));
  ASSERT_TRUE(fs::exists(older)) << "the log never rotated: the cap was not reached";
  EXPECT_LE(fs::file_size(log), kLogCap);
  EXPECT_LE(fs::file_size(older), kLogCap);
  EXPECT_FALSE(fs::exists(save.path() / "skybus.log.2"));
}

}  // namespace
}  // namespace sky::test
