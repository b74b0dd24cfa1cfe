// The log's file and stderr are written in blocks, with runs of one line collapsed; the ring
// that the driver and the tests read keeps every line.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

Lines fileLines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  Lines out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::string repeated(int n) { return "\xe2\x80\xa6 repeated " + std::to_string(n) + " times"; }

// Points stderr at a file for as long as it lives.
class StderrToFile {
 public:
  explicit StderrToFile(const fs::path& p) : saved_(::dup(STDERR_FILENO)) {
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(fd, STDERR_FILENO);
    ::close(fd);
  }
  ~StderrToFile() {
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  StderrToFile(const StderrToFile&) = delete;
  StderrToFile& operator=(const StderrToFile&) = delete;

 private:
  int saved_;
};

TEST(LogBlocks, RunsOfOneLineCollapseInTheFileAndOnStderrButNotInTheRing) {
  const std::string kFlush = "<flush>";  // the end of a frame
  struct Case {
    const char* name;
    Lines writes;
    Lines want;
  };
  const std::vector<Case> cases = {
      {"a line every frame", Lines(151, "stop now"), {"stop now", repeated(150)}},
      {"one copy is written as it is", {"a", "a", "b"}, {"a", "a", "b"}},
      {"runs end at another line", {"a", "a", "a", "b", "b", "b", "b", "a"}, {"a", repeated(2), "b", repeated(3), "a"}},
      {"a run across frames", {"a", kFlush, "a", kFlush, "a", kFlush, "b"}, {"a", repeated(2), "b"}},
      {"alternating lines stay", {"a", "b", "a", "b"}, {"a", "b", "a", "b"}},
      {"escaped the same is the same", {"x\ny", "x\ny", "x\ny"}, {"x\\ny", repeated(2)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const fs::path err = dir.path() / "stderr";
    size_t written = 0;
    {
      StderrToFile capture(err);
      Log log;
      log.setEcho(true);
      ASSERT_TRUE(log.openFile(dir.path()));
      for (const std::string& w : c.writes) {
        if (w == kFlush) {
          log.flush();
        } else {
          log.write(w);
          ++written;
        }
      }
      // The ring and what takeNew hands out keep every line.
      EXPECT_EQ(log.recent().size(), written);
      EXPECT_EQ(log.takeNew().size(), written);
      EXPECT_EQ(log.linesWritten(), written);
    }  // closing writes a pending count
    EXPECT_EQ(fileLines(dir.path() / "skybus.log"), c.want);
    EXPECT_EQ(fileLines(err), c.want);
  }
}

TEST(LogBlocks, LinesReachTheFileWhenFlushedNotOneByOne) {
  test::TempDir dir;
  const fs::path file = dir.path() / "skybus.log";
  Log log;
  ASSERT_TRUE(log.openFile(dir.path()));
  log.write("one");
  log.write("two");
  EXPECT_TRUE(fileLines(file).empty());
  log.flush();
  EXPECT_EQ(fileLines(file), (Lines{"one", "two"}));
  // A run still open is not in the file yet: the next different line or the close tells its count.
  log.write("two");
  log.write("two");
  log.flush();
  EXPECT_EQ(fileLines(file), (Lines{"one", "two"}));
  log.closeFile();
  EXPECT_EQ(fileLines(file), (Lines{"one", "two", repeated(2)}));
}

TEST(LogBlocks, MoreThanABlockInOneFrameLosesNothing) {
  test::TempDir dir;
  Log log;
  ASSERT_TRUE(log.openFile(dir.path(), uint64_t{64} * 1024 * 1024));
  const int n = static_cast<int>(3 * Log::kBlockBytes / 10);  // lines of 8 to 10 bytes
  for (int i = 0; i < n; ++i) log.write("line " + std::to_string(i));
  log.flush();
  const Lines got = fileLines(dir.path() / "skybus.log");
  ASSERT_EQ(got.size(), static_cast<size_t>(n));
  for (int i = 0; i < n; i += 997) EXPECT_EQ(got[static_cast<size_t>(i)], "line " + std::to_string(i));
  EXPECT_EQ(got.back(), "line " + std::to_string(n - 1));
}

struct Talker : Component {
  void onFrame() override { log("chalta reh"); }
};

TEST(LogBlocks, TheEngineFlushesAtTheEndOfEveryFrame) {
  test::TempDir dir;
  const fs::path file = dir.path() / "skybus.log";
  Engine e;
  ASSERT_TRUE(e.log().openFile(dir.path()));
  e.scene().create("car")->addComponent<Talker>();
  e.scene().create("sign")->addComponent<Talker>();
  e.runFrame();
  EXPECT_EQ(fileLines(file), (Lines{"chalta reh"}));  // the second car's line waits as a repeat
  for (int i = 0; i < 4; ++i) e.runFrame();
  e.log().write("stop now");
  e.runFrame();
  EXPECT_EQ(fileLines(file), (Lines{"chalta reh", repeated(9), "stop now", "chalta reh"}));
  EXPECT_EQ(e.log().linesWritten(), 13u);
}

// Runs `crash` in a child that logs with the crash flush armed and never flushes by itself;
// returns the child's log file.
Lines logOfACrash(const test::TempDir& dir, void (*crash)(), int copies) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);  // the crash report is not this test's output
    auto* log = new Log;          // left to the crash
    if (!log->openFile(dir.path())) ::_exit(90);
    log->flushOnCrash();
    log->write("bus at the stop");
    for (int i = 0; i < copies; ++i) log->write("speeeeed : 0");
    crash();
    ::_exit(91);  // not reached when the crash happened
  }
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_FALSE(WIFEXITED(status) && (WEXITSTATUS(status) == 0 || WEXITSTATUS(status) >= 90))
      << "the child did not crash: " << status;
  return fileLines(dir.path() / "skybus.log");
}

// A fault the processor raises (the handler returns and the access faults again), without
// undefined behaviour in the language.
void writeToAReadOnlyPage() {
  void* page = ::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) ::_exit(92);
  *static_cast<volatile char*>(page) = 1;
}

void throwFrom() { throw std::runtime_error("no one catches this"); }
void uncaught() noexcept { throwFrom(); }

#if defined(__SANITIZE_ADDRESS__)
// Faults that the sanitized build reports and then ends the process on, without a signal.
void readPastTheEnd() {
  auto* bytes = new char[4]{};
  volatile char* p = bytes;
  std::printf("%d\n", p[4]);
  delete[] bytes;
}
void readAfterFree() {
  auto* bytes = new char[4]{};
  volatile char* p = bytes;
  delete[] bytes;
  std::printf("%d\n", p[0]);
}
#endif

TEST(LogBlocks, AFatalSignalOrAnUncaughtExceptionWritesTheBlockFirst) {
  struct Case {
    const char* name;
    void (*crash)();
    int copies = 5;
  };
  const Case cases[] = {
      {"segfault", [] { std::raise(SIGSEGV); }},
      {"fault", writeToAReadOnlyPage},
      {"abort", [] { std::abort(); }},
      {"floating point", [] { std::raise(SIGFPE); }},
      {"uncaught exception", [] { uncaught(); }},
      {"one copy pending", [] { std::raise(SIGSEGV); }, 2},
#if defined(__SANITIZE_ADDRESS__)
      {"past the end of an object", readPastTheEnd},
      {"use after free", readAfterFree},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const Lines want = c.copies == 2 ? Lines{"bus at the stop", "speeeeed : 0", "speeeeed : 0"}
                                     : Lines{"bus at the stop", "speeeeed : 0", repeated(c.copies - 1)};
    EXPECT_EQ(logOfACrash(dir, c.crash, c.copies), want);
  }
}

}  // namespace
}  // namespace sky
