// The save folder seen from the binary: --print-save escapes what it prints and changes
// nothing, a FIFO in the save file's place hangs neither the game nor --print-save, a second
// game on a folder that another holds plays without saving and ends with exit 5, and a stored
// key with an out-of-range bus number does not stop the autopilot.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "tests/e2e/run_skybus.h"
#include "tests/hardening/saved_progress.h"
#include "tests/platform/store/fifo_watchdog.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

namespace fs = std::filesystem;

// The tests prepare a save folder through PreferenceStore or with a raw file, run the binary on it
// as a separate process, and compare exit code, output and folder with what was there before.
// Whether a store object is still alive matters: while it is, its folder counts as held by a game.
// Runs that play get these assets by flag, so they load the real scenes.
const fs::path kAssets = fs::path(SKYBUS_SOURCE_DIR) / "assets";

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

// Maps each file name to its bytes, so comparing two snapshots catches a file added, removed,
// renamed or changed. It reads every entry, so it does not suit a folder with a FIFO, where
// opening for reading waits for a writer.
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> s;
  for (const auto& e : fs::directory_iterator(dir)) s[e.path().filename().string()] = readFile(e.path());
  return s;
}

// The store is gone when this returns, which frees the folder for the next one to open it. A
// failed ASSERT here leaves only this function; the calling test goes on.
void save(const fs::path& dir, const std::vector<std::pair<std::string, int32_t>>& values) {
  PreferenceStore store(dir);
  for (const auto& [k, v] : values) store.setInt(k, v);
  ASSERT_TRUE(store.flush()) << store.problem();
}

TEST(SaveFolder, PrintSaveEscapesKeysAndLeavesARunningGamesFolderAlone) {
  TempDir dir;
  // Printed raw, the second key would put a false cash=2000000000 line in the output. The third
  // needs its length, 7, because a plain C string would end at the null after "nul".
  save(dir.path(), {{"cash", 5}, {"evil\ncash=2000000000", 1}, {std::string("nul\0cut", 7), 2}});
  // A game is running on the folder, with a write of its own under way.
  PreferenceStore game(dir.path());
  // Made after the store above has opened, since opening a store clears stale temps. If
  // --print-save opened the folder as a game does, this file would vanish and the snapshots would
  // differ.
  std::ofstream(dir.path() / "prefs.txt.tmp-1-1") << "the game's write under way";
  const auto before = snapshot(dir.path());

  const RunResult r = runSkybus({"--print-save", "--save-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "cash=5\nevil\\ncash=2000000000=1\nnul\\x00cut=2\n");
  EXPECT_EQ(snapshot(dir.path()), before);
  // The game must still be able to save, so --print-save has not taken its hold on the folder.
  game.setInt("cash", 6);
  EXPECT_TRUE(game.flush()) << game.problem();
}

TEST(SaveFolder, PrintSaveOfABadFileSaysSoAndLeavesItInPlace) {
  TempDir dir;
  // The first line has the form of a header, so the file has to be caught by its checksum and not
  // by its shape.
  std::ofstream(dir.path() / "prefs.txt") << "skybus-prefs 1 1 00000000\ncash=1\n";
  const auto before = snapshot(dir.path());
  const RunResult r = runSkybus({"--print-save", "--save-dir", dir.path().string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // cash=1 is readable in the file, yet nothing from a save that fails its check may be printed.
  EXPECT_EQ(r.out, "");
  const auto err = linesOf(r.err);
  ASSERT_EQ(err.size(), 1u) << r.err;
  EXPECT_NE(err[0].find((dir.path() / "prefs.txt").string() + " is corrupt: checksum mismatch"), std::string::npos)
      << err[0];
  EXPECT_NE(err[0].find("left it in place"), std::string::npos) << err[0];
  EXPECT_EQ(snapshot(dir.path()), before);
}

// A FIFO at prefs.txt: the game keeps it aside and starts from defaults; --print-save says so
// and leaves it. Neither waits for a writer.
TEST(SaveFolder, AFifoInPlaceOfTheSaveHangsNeitherTheGameNorPrintSave) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    int exitCode;
    bool keptAside;  // the game moves it aside; --print-save leaves it
  };
  const std::vector<Case> cases = {
      {"--print-save", {"--print-save"}, 0, false},
      {"the game", {"--headless", "--max-seconds", "0.2", "--assets", kAssets.string()}, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path fifo = dir.path() / "prefs.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // Set before the run, so a process stuck on the FIFO is noticed after 20 seconds instead of
    // blocking the suite. A true result from stop() below means it had to step in.
    FifoWatchdog watchdog(fifo, std::chrono::seconds(20));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--save-dir", dir.path().string()});
    const RunResult r = runSkybus(args);
    EXPECT_FALSE(watchdog.stop()) << "the run waited for a writer on the FIFO";
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const auto err = linesOf(r.err);
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_NE(err[0].find(fifo.string() + " is not a regular file"), std::string::npos) << err[0];
    const fs::path aside = dir.path() / "prefs.bad-1";
    // symlink_status looks at the entry without opening it, so the test itself cannot hang. The
    // type must still be FIFO, which shows it was moved or left and not replaced by a regular
    // file.
    EXPECT_EQ(fs::symlink_status(c.keptAside ? aside : fifo).type(), fs::file_type::fifo);
    if (!c.keptAside) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
    }
  }
}

TEST(SaveFolder, ASecondGameOnAHeldFolderPlaysWithoutSavingAndExitsFive) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string input;
    int alone;  // the exit code with the folder to itself
  };
  // The driver case sets cash to 900 in memory while the file holds 700, so a write that got
  // through would show.
  const std::vector<Case> cases = {
      {"headless to --max-seconds", {"--headless", "--max-seconds", "0.5"}, "", 3},
      {"driver to quit", {"--headless", "--drive"}, "pref cash 900\nquit\n", 0},
  };
  for (const Case& c : cases) {
    // The run on a free folder is the control: it shows that exit 5 and the two messages come from
    // the hold and not from the arguments.
    for (const bool held : {true, false}) {
      SCOPED_TRACE(c.name + (held ? ", folder held" : ", folder free"));
      TempDir dir;
      save(dir.path(), {{"cash", 700}, {"GDPRPolicy", 1}});
      // Lives to the end of the pass, and so holds the folder during the whole run. It can open
      // only because save() has already let go.
      std::optional<PreferenceStore> other;
      if (held) other.emplace(dir.path());
      const std::string before = readFile(dir.path() / "prefs.txt");
      std::vector<std::string> args = c.args;
      args.insert(args.end(), {"--save-dir", dir.path().string(), "--assets", kAssets.string()});
      const RunResult r = runSkybus(args, c.input);
      if (!held) {
        EXPECT_EQ(r.exitCode, c.alone) << r.err;
        EXPECT_EQ(r.err, "");
        // A game alone on the folder may save, so the checks for an unchanged file do not apply.
        continue;
      }
      // Exit 5 takes the place of the code the same run gives alone, 3 or 0.
      EXPECT_EQ(r.exitCode, 5) << r.err;
      const auto err = linesOf(r.err);
      ASSERT_EQ(err.size(), 2u) << r.err;
      EXPECT_NE(err[0].find("save folder " + dir.path().string() + " is in use by another game"), std::string::npos)
          << err[0];
      // rfind with position 0 matches only at the start, so the status line must begin with these
      // words.
      EXPECT_EQ(err[1].rfind("skybus: progress not saved: another game held the save folder ", 0), 0u) << err[1];
      EXPECT_EQ(readFile(dir.path() / "prefs.txt"), before);
      EXPECT_EQ(other->getInt("cash"), 700);
    }
  }
}

TEST(SaveFolder, AnOutOfRangeBusNumberInTheSaveIsIgnoredWithALogLine) {
  TempDir dir;
  // 99999999999 does not fit in a 32-bit int, while vehicle0lock beside it is an ordinary key.
  // Only the first may be reported.
  save(dir.path(), {{"GDPRPolicy", 1}, {"unlocklevelno", 1}, {"vehicle0lock", 1}, {"vehicle99999999999lock", 1}});
  const RunResult r = runSkybus({"--headless", "--autopilot", "--level", "1", "--max-seconds", "1", "--save-dir",
                                 dir.path().string(), "--assets", kAssets.string()});
  // Exit 3 means the autopilot was still playing when the second ran out, so the odd key did not
  // end the run.
  EXPECT_EQ(r.exitCode, 3) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  const std::string log = readFile(dir.path() / "skybus.log");
  EXPECT_EQ(countLines(log, "autopilot: ignored save key 'vehicle99999999999lock': the bus number is out of range"),
            1u)
      << log;
}

}  // namespace
}  // namespace sky::test
