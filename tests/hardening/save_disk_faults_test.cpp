// A save folder that fills up or turns read-only under a game with progress: one clear message
// naming the file, the game plays on with what it has in memory, and the save written before
// stays as it was, byte for byte. The folder is a small tmpfs in a mount namespace of this
// test process's own.
#include <sched.h>
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "tests/e2e/run_skybus.h"
#include "tests/hardening/saved_progress.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

bool writeFile(const fs::path& p, const std::string& text) {
  std::ofstream f(p);
  f << text;
  return static_cast<bool>(f);
}

// A mount namespace of this process's own (as root, else as root of a user namespace), so the
// tmpfs is seen by this process and the games it starts alone. "" or why it cannot be had.
std::string ownMountNamespace() {
  static std::string why = [] {
    if (::unshare(CLONE_NEWNS) != 0) {
      const int first = errno;
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return std::string("unshare: ") + std::strerror(first) + ", with a user namespace: " + std::strerror(errno);
      if (!writeFile("/proc/self/setgroups", "deny") ||
          !writeFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
          !writeFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
        return std::string("cannot map the user namespace's ids");
    }
    // Nothing mounted here reaches the rest of the machine.
    if (::mount("none", "/", "none", MS_REC | MS_PRIVATE, nullptr) != 0)
      return std::string("cannot make the mounts private: ") + std::strerror(errno);
    return std::string();
  }();
  return why;
}

class SmallTmpfs {
 public:
  explicit SmallTmpfs(const fs::path& at) : at_(at) {
    fs::create_directories(at_);
    if (::mount("skybus-save", at_.c_str(), "tmpfs", 0, "size=16m") == 0) {
      mounted_ = true;
    } else {
      error_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
  }
  ~SmallTmpfs() {
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  const std::string& error() const { return error_; }

 private:
  fs::path at_;
  bool mounted_ = false;
  std::string error_;
};

// Writes a filler file until the file system says it is full.
bool fillUp(const fs::path& dir) {
  std::FILE* f = std::fopen((dir / "filler").c_str(), "wb");
  if (f == nullptr) return false;
  static const std::string block(4096, 'x');
  while (std::fwrite(block.data(), 1, block.size(), f) == block.size() && std::fflush(f) == 0) {
  }
  const bool full = errno == ENOSPC;
  std::fclose(f);
  return full;
}

// The kernel ignores the source and type of a remount; naming them keeps memcheck quiet.
bool readOnly(const fs::path& dir) {
  return ::mount("none", dir.c_str(), "none", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

struct Fault {
  std::string name;
  std::function<bool(const fs::path&)> apply;
  std::string reason;  // what the message says of the cause
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

TEST(SaveDiskFaults, FullDiskAndReadOnlyFolderGiveOneMessageAndDamageNothing) {
  if (const std::string why = ownMountNamespace(); !why.empty()) GTEST_SKIP() << "no mount namespace: " << why;
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  const std::vector<int64_t> prices = busPrices(assets);
  const std::vector<Fault> faults = {
      {"full disk", fillUp, "No space left on device"},
      {"read-only folder", readOnly, "Read-only file system"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    TempDir tmp;
    const fs::path save = tmp.path() / "save";
    SmallTmpfs disk(save);
    if (!disk.error().empty()) GTEST_SKIP() << disk.error();

    // Progress on disk first: consent given, level 1 played, level 2 open, its fares in cash.
    runSkybus({"--headless", "--drive", "--save-dir", save.string(), "--assets", assets.string()},
              "pref GDPRPolicy 1\npref unlocklevelno 1\nquit\n");
    const RunResult first = runSkybus({"--headless", "--autopilot", "--level", "1", "--save-dir", save.string(),
                                       "--assets", assets.string()});
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string before = readFile(save / "prefs.txt");
    ASSERT_FALSE(before.empty());
    SavedProgress onDisk;
    {
      PreferenceStore store(save);
      ASSERT_EQ(store.problem(), "");
      onDisk = progressOf(store, prices);
    }
    ASSERT_EQ(onDisk.unlocked, 2);

    ASSERT_TRUE(fault.apply(save)) << std::strerror(errno);
    // From the screens: the grid offers level 2 from the save, then level 3 from memory alone.
    const RunResult r = runSkybus({"--headless", "--autopilot", "--scene", "0", "--levels", "2-3", "--save-dir",
                                   save.string(), "--assets", assets.string()});
    // The levels were played, but the progress is not on disk: exit 5.
    EXPECT_EQ(r.exitCode, 5) << r.out << r.err;
    EXPECT_EQ(countLines(r.out, "autopilot: level selection: level 2"), 1u) << r.out;
    EXPECT_EQ(countLines(r.out, "autopilot: level selection: level 3"), 1u) << r.out;
    EXPECT_EQ(countLines(r.out, "autopilot: levels completed 2 of 2, "), 1u) << r.out;
    // Nothing new reached the disk, so nothing was said to be saved.
    EXPECT_EQ(countLines(r.out, "autopilot: saved: "), 0u) << r.out;

    // The fault when it struck, and the status as the last line.
    const std::vector<std::string> err = linesOf(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_NE(err[0].find("cannot save preferences to " + (save / "prefs.txt").string()), std::string::npos) << err[0];
    EXPECT_NE(err[0].find(fault.reason), std::string::npos) << err[0];
    EXPECT_EQ(err[1].rfind("skybus: progress not saved: cannot save preferences to ", 0), 0u) << err[1];
    EXPECT_NE(err[1].find(fault.reason), std::string::npos) << err[1];

    EXPECT_EQ(readFile(save / "prefs.txt"), before) << "the save written before was changed";
    EXPECT_FALSE(fs::exists(save / "prefs.txt.tmp"));
    for (const auto& e : fs::directory_iterator(save)) {
      EXPECT_EQ(e.path().filename().string().rfind("prefs.bad-", 0), std::string::npos) << e.path();
      EXPECT_EQ(e.path().filename().string().rfind("prefs.txt.tmp", 0), std::string::npos) << e.path();
    }
  }
}

}  // namespace
}  // namespace sky::test
