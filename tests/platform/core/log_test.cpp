/*
 * Checks what becomes of a line given to the log: its text is escaped and cut, then kept in a ring
 * in memory and, when a file is open, written to skybus.log. Tests that look at the disk work in a
 * temporary folder and must flush before they read, since lines are held back until then. Rotation
 * moves the full file to skybus.log.1 and goes on in a new one. When the file cannot be opened,
 * the ring still takes lines.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <sstream>

#include "platform/core/log.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

// Reads the bytes as they are on disk. A file that cannot be opened gives an empty list, so
// callers check the size before they index into it.
std::vector<std::string> fileLines(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::vector<std::string> out;
  std::string line;
  while (std::getline(in, line)) out.push_back(line);
  return out;
}

TEST(Log, EscapesControlCharactersSoNoTextForgesALine) {
  // Input and expected text. The string with a zero byte is given its length of 7, or it would end
  // after "nul". A backslash is doubled so that escaped text cannot be mistaken for a real control
  // character.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain text", "plain text"},
      {"a\nscene load refused", "a\\nscene load refused"},
      {"cr\rtab\t", "cr\\rtab\\t"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"bell\x07 del\x7f esc\x1b", "bell\\x07 del\\x7f esc\\x1b"},
      {"back\\nslash", "back\\\\nslash"},  // a literal backslash-n reads differently from \n
      {"caf\xc3\xa9", "caf\xc3\xa9"},        // UTF-8 passes through
      // A line at the cap stays whole; one byte more is cut there and marked.
      {std::string(Log::kMaxLineBytes, 'x'), std::string(Log::kMaxLineBytes, 'x')},
      {std::string(Log::kMaxLineBytes + 1, 'x'), std::string(Log::kMaxLineBytes, 'x') + "..."},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(Log::escape(in), want) << want;
}

TEST(Log, ForgedLineStaysOneLineInTheFileAndTheRing) {
  test::TempDir dir;
  Log log;
  ASSERT_TRUE(log.openFile(dir.path()));
  log.write("first");
  log.write("name\nheli pad : Player");
  log.write("third");
  log.flush();
  // contains compares whole lines: the forged text is there as the tail of the escaped line, but
  // not as a line of its own.
  EXPECT_FALSE(log.contains("heli pad : Player"));
  EXPECT_TRUE(log.contains("name\\nheli pad : Player"));
  const auto lines = fileLines(dir.path() / "skybus.log");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "name\\nheli pad : Player");
}

TEST(Log, OverlongLineIsCut) {
  Log log;
  log.write(std::string(Log::kMaxLineBytes * 3, 'x'));
  ASSERT_EQ(log.recent().size(), 1u);
  // The three bytes over the cap are the "..." mark.
  EXPECT_LE(log.recent().back().size(), Log::kMaxLineBytes + 3);
  EXPECT_EQ(log.recent().back().substr(log.recent().back().size() - 3), "...");
}

TEST(Log, RotationCapsTheFilesAtTwiceMaxBytes) {
  test::TempDir dir;
  // 5000 lines of up to 27 bytes come to about 130 KB, so an 8 KB cap forces many rotations, and
  // each replaces the older file instead of adding a skybus.log.2.
  constexpr uint64_t kMax = 8 * 1024;
  Log log;
  ASSERT_TRUE(log.openFile(dir.path(), kMax));
  // A diagnostic every frame: far more than the cap.
  for (int i = 0; i < 5000; ++i) log.write("frame " + std::to_string(i) + " diagnostic line");
  log.flush();
  const fs::path cur = dir.path() / "skybus.log";
  const fs::path old = dir.path() / "skybus.log.1";
  EXPECT_LE(fs::file_size(cur), kMax);
  EXPECT_LE(fs::file_size(old), kMax);
  EXPECT_FALSE(fs::exists(dir.path() / "skybus.log.2"));
  // The newest line is in the current file; the older file holds the lines just before it.
  const auto curLines = fileLines(cur);
  const auto oldLines = fileLines(old);
  ASSERT_FALSE(curLines.empty());
  ASSERT_FALSE(oldLines.empty());
  EXPECT_EQ(curLines.back(), "frame 4999 diagnostic line");
  // Skips the six characters of "frame "; stoi then stops at the space after the number.
  // Consecutive numbers across the two files show that no line was lost in the rotation.
  const int lastOld = std::stoi(oldLines.back().substr(6));
  const int firstCur = std::stoi(curLines.front().substr(6));
  EXPECT_EQ(lastOld + 1, firstCur);
}

TEST(Log, RotationCapHoldsForLinesLongerThanTheCap) {
  test::TempDir dir;
  Log log;
  ASSERT_TRUE(log.openFile(dir.path(), 1024));  // smaller than one long line
  // A different letter each time, 'a' to 't', because equal lines in a row would be collapsed into
  // a repeat count. Each line is over the cap alone, so each file holds one line, and the real
  // limit is the line length plus its line end.
  for (int i = 0; i < 20; ++i) log.write(std::string(Log::kMaxLineBytes, 'a' + static_cast<char>(i)));
  log.flush();
  const auto total = fs::file_size(dir.path() / "skybus.log") + fs::file_size(dir.path() / "skybus.log.1");
  EXPECT_LE(total, 2 * (Log::kMaxLineBytes + 8));
  EXPECT_EQ(fileLines(dir.path() / "skybus.log").size(), 1u);
}

TEST(Log, ReopeningAFullFileRotatesOnTheNextLine) {
  test::TempDir dir;
  {
    // The inner scope closes this stream, so its 10001 bytes are on disk before the log opens the
    // file with a cap of 4196.
    std::ofstream big(dir.path() / "skybus.log");
    big << std::string(10000, 'z') << "\n";
  }
  Log log;
  ASSERT_TRUE(log.openFile(dir.path(), 4096 + 100));
  log.write("fresh");
  log.flush();
  EXPECT_EQ(fileLines(dir.path() / "skybus.log"), std::vector<std::string>{"fresh"});
  EXPECT_TRUE(fs::exists(dir.path() / "skybus.log.1"));
}

// Whatever sits at skybus.log that is not a plain file of the folder's own is left as it is:
// a link is not followed, a pipe does not hold up the start-up.
TEST(Log, WritesOnlyARegularFileOfItsOwn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& log, const fs::path& outside)> make;
    const char* says;
  };
  const Case cases[] = {
      {"a link to a file outside", [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside, log); },
       "is a link"},
      {"a dangling link", [](const fs::path& log, const fs::path& outside) { fs::create_symlink(outside.string() + ".none", log); },
       "is a link"},
      {"a pipe", [](const fs::path& log, const fs::path&) { ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a folder", [](const fs::path& log, const fs::path&) { fs::create_directory(log); }, "is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const fs::path save = dir.path() / "save";
    const fs::path outside = dir.path() / "elsewhere.txt";
    fs::create_directory(save);
    { std::ofstream(outside) << "keep\n"; }
    const fs::path file = save / "skybus.log";
    c.make(file, outside);
    Log log;
    // Opening a pipe for writing can block until a reader comes, so openFile runs on its own
    // thread and a hang becomes a failure after ten seconds.
    auto opened = std::async(std::launch::async, [&] { return log.openFile(save); });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // A reader lets a blocked open go on, so the test ends.
      const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
      // The reading end stays open until openFile has returned; closing it earlier could leave the
      // open waiting.
      opened.wait();
      if (fd >= 0) ::close(fd);
      ADD_FAILURE() << "openFile blocked";
      continue;
    }
    EXPECT_FALSE(opened.get());
    EXPECT_NE(log.openProblem().find(file.string()), std::string::npos) << log.openProblem();
    EXPECT_NE(log.openProblem().find(c.says), std::string::npos) << log.openProblem();
    EXPECT_TRUE(log.openFoundForeignFile());
    log.write("a line that goes nowhere on disk");
    EXPECT_TRUE(log.contains("a line that goes nowhere on disk"));
    EXPECT_EQ(fileLines(outside), std::vector<std::string>{"keep"});
    // Opening a dangling link with creation allowed would make its target, so the target must
    // still be absent.
    EXPECT_FALSE(fs::exists(outside.string() + ".none"));
  }
}

TEST(Log, TakeNewReturnsEachLineOnceInOrder) {
  Log log;
  EXPECT_TRUE(log.takeNew().empty());
  log.write("a");
  log.write("b\nc");
  EXPECT_EQ(log.takeNew(), (std::vector<std::string>{"a", "b\\nc"}));
  EXPECT_TRUE(log.takeNew().empty());
  log.write("d");
  EXPECT_EQ(log.takeNew(), std::vector<std::string>{"d"});
  log.write("e");
  // Clearing drops "e" before it is handed out, but linesWritten still counts it: a, b, d and e
  // make 4.
  log.clearRecent();
  EXPECT_TRUE(log.takeNew().empty());
  EXPECT_EQ(log.linesWritten(), 4u);
}

TEST(Log, TakeNewAfterOverflowGivesTheNewestRingFull) {
  Log log;
  const size_t n = Log::kRingCapacity + 25;
  for (size_t i = 0; i < n; ++i) log.write(std::to_string(i));
  const auto got = log.takeNew();
  ASSERT_EQ(got.size(), Log::kRingCapacity);
  // The first 25 lines fell out of the ring, so the oldest one handed out is "25". The overflow
  // does not upset the position: the next call gives just the line written since.
  EXPECT_EQ(got.front(), std::to_string(n - Log::kRingCapacity));
  EXPECT_EQ(got.back(), std::to_string(n - 1));
  log.write("next");
  EXPECT_EQ(log.takeNew(), std::vector<std::string>{"next"});
}

}  // namespace
}  // namespace sky
