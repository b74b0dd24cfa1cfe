// Screenshots and reference images are written whole through a temp of their own: nothing but
// a regular file (or nothing) at the target is replaced, no link is written through, and no
// temp is left behind when the write fails.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"
#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::render {
namespace {

namespace fs = std::filesystem;

// Calls writePng on targets in temporary folders and judges it by the returned bool, the error
// text and the folder's listing. noise makes the pictures from a fixed seed, so one size always
// gives the same bytes, and such bytes hardly compress, which keeps the PNG well above the size
// limit set in the last test. entries gives the listings a fixed order, so a stray temp or a lost
// file shows up as a plain inequality.
RgbaImage noise(int w, int h) {
  RgbaImage img(w, h);
  uint32_t x = 12345;
  for (auto& p : img.pixels) {
    x = x * 1103515245u + 12345u;
    p = static_cast<uint8_t>(x >> 24);
  }
  return img;
}

// Names directly in dir, without their contents. They are sorted because directory_iterator
// promises no order.
std::vector<std::string> entries(const fs::path& dir) {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator(dir)) v.push_back(e.path().filename().string());
  std::sort(v.begin(), v.end());
  return v;
}

TEST(PngWrite, RefusesWhatIsNotARegularFileAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    // Runs after outside.txt is written and before the first listing, so whatever it plants counts
    // as already there.
    std::function<fs::path(const fs::path& dir)> make;  // returns the target
  };
  const Case cases[] = {
      {"a folder", [](const fs::path& d) { fs::create_directory(d / "shots"); return d / "shots"; }},
      {"a link to a file outside",
       [](const fs::path& d) { fs::create_symlink(d / "outside.txt", d / "shot.png"); return d / "shot.png"; }},
      {"a pipe", [](const fs::path& d) { ::mkfifo((d / "shot.png").c_str(), 0600); return d / "shot.png"; }},
      {"a missing folder", [](const fs::path& d) { return d / "none" / "shot.png"; }},
      // A device of the test's own (never one under /dev: the old code renamed over it).
      {"a device node", [](const fs::path& d) {
         // Making a device node usually needs privileges. Without them a pipe takes its place,
         // which is still no regular file, so the case holds for ordinary users too.
         if (::mknod((d / "full").c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) ::mkfifo((d / "full").c_str(), 0600);
         return d / "full";
       }},
      {"a name ending in a slash", [](const fs::path& d) { return fs::path(d.string() + "/"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sky::test::TempDir tmp;
    std::ofstream(tmp.path() / "outside.txt") << "keep";
    const fs::path target = c.make(tmp.path());
    const auto before = entries(tmp.path());
    std::string error;
    EXPECT_FALSE(writePng(target, noise(8, 8), error));
    // The message must hold the target exactly as it was passed, including the trailing slash of
    // the last case.
    EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    EXPECT_EQ(entries(tmp.path()), before) << "a temp was left behind";
    EXPECT_EQ(sky::test::readFile(tmp.path() / "outside.txt"), "keep");
  }
}

TEST(PngWrite, AnEmptyNameIsRefusedBeforeAnythingIsCreated) {
  std::string error;
  EXPECT_FALSE(writePng("", noise(4, 4), error));
  EXPECT_NE(error.find("not a file name"), std::string::npos) << error;
  // An empty name with ".tmp" added would be a file called .tmp in the working directory, so that
  // is where to look.
  EXPECT_FALSE(fs::exists(".tmp"));
}

TEST(PngWrite, ReplacesAFileAndIgnoresALinkPlantedAtTheOldTempName) {
  sky::test::TempDir tmp;
  const fs::path target = tmp.path() / "shot.png";
  std::ofstream(target) << "old picture";
  std::ofstream(tmp.path() / "outside.txt") << "keep";
  // Opening this name for writing would follow the link and overwrite outside.txt, which the
  // "keep" check below would show.
  fs::create_symlink(tmp.path() / "outside.txt", target.string() + ".tmp");
  const RgbaImage img = noise(16, 9);
  std::string error;
  ASSERT_TRUE(writePng(target, img, error)) << error;
  RgbaImage back;
  ASSERT_TRUE(readPng(target, back, error)) << error;
  EXPECT_EQ(back.pixels, img.pixels);
  EXPECT_EQ(sky::test::readFile(tmp.path() / "outside.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(target.string() + ".tmp"));
  EXPECT_EQ(entries(tmp.path()), (std::vector<std::string>{"outside.txt", "shot.png", "shot.png.tmp"}));
}

// A disk that fills up half-way: the write fails, says so, and the old picture stays.
TEST(PngWrite, AFailedWriteRemovesItsTempAndKeepsTheOldFile) {
  sky::test::TempDir tmp;
  const fs::path target = tmp.path() / "shot.png";
  std::ofstream(target) << "old picture";
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // Going over RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, it lets
  // the write call fail with an error that writePng can report.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit drops, so it can be raised again without privileges. The picture has 64 *
  // 64 * 4 = 16384 bytes of noise, far more than 512 even when compressed.
  small.rlim_cur = 512;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string error;
  // The result is kept and checked later because the limit holds for the whole process: it must be
  // lifted before a failed check or a later test writes a file.
  const bool ok = writePng(target, noise(64, 64), error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(ok);
  EXPECT_NE(error.find("cannot write " + target.string()), std::string::npos) << error;
  EXPECT_EQ(sky::test::readFile(target), "old picture");
  EXPECT_EQ(entries(tmp.path()), std::vector<std::string>{"shot.png"});
}

}  // namespace
}  // namespace sky::render
