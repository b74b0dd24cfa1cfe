// Kills a writing child with SIGKILL at random moments and reopens the store each time.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <thread>

#include "platform/store/preference_store.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

constexpr int kKeysPerFrame = 6;

std::string frameKey(int i) { return "k" + std::to_string(i); }

// The child: each frame writes the same counter into several keys (and a few that come and
// go, so the file changes size), flushes, then reports the counter through the pipe.
[[noreturn]] void writerChild(const std::filesystem::path& dir, int reportFd) {
  PreferenceStore store(dir);
  int32_t frame = store.getInt("k0");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    ++frame;
    for (int i = 0; i < kKeysPerFrame; ++i) store.setInt(frameKey(i), frame);
    store.setInt("extra" + std::to_string(frame % 40), frame);
    store.setInt("neg", -frame);
    store.endFrame();
    if (store.dirty()) _exit(3);  // a flush failed
    if (::write(reportFd, &frame, sizeof frame) != static_cast<ssize_t>(sizeof frame)) _exit(4);
  }
  _exit(0);
}

TEST(PreferenceStoreCrash, KillAtRandomMomentsNeverLosesAFlushOrSplitsAFrame) {
  test::TempDir dir;
  std::mt19937 rng(20240611u);
  std::uniform_int_distribution<int> delayUs(0, 15000);
  int32_t lastReported = 0;
  int killsMidRun = 0;
  for (int round = 0; round < 60; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writerChild(dir.path(), fds[1]);
    }
    ::close(fds[1]);
    // Wait for the child's first flush, so every kill lands while it is writing frames,
    // however slow the machine's disk is.
    int32_t first = 0;
    ASSERT_EQ(::read(fds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
    lastReported = first;
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;
    killsMidRun += (WTERMSIG(status) == SIGKILL) ? 1 : 0;
    int32_t v = 0;
    while (::read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v)) lastReported = v;
    ::close(fds[0]);

    PreferenceStore store(dir.path());
    ASSERT_EQ(store.problem(), "") << "round " << round;
    const int32_t frame = store.getInt("k0");
    for (int i = 1; i < kKeysPerFrame; ++i) {
      ASSERT_EQ(store.getInt(frameKey(i)), frame) << "round " << round << " key " << i;
    }
    if (frame > 0) {
      ASSERT_EQ(store.getInt("neg"), -frame);
      ASSERT_EQ(store.getInt("extra" + std::to_string(frame % 40)), frame);
    }
    // Never behind the last flush the child reported; at most the one it had not yet reported.
    ASSERT_GE(frame, lastReported) << "round " << round;
    ASSERT_LE(frame, lastReported + 1) << "round " << round;
    lastReported = frame;
  }
  EXPECT_EQ(killsMidRun, 60);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "prefs.bad-1"));
}

}  // namespace
}  // namespace sky
