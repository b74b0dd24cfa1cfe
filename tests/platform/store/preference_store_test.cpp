/*
 * Checks the preference store from three sides: values in memory, the text format through
 * prefs::encode and prefs::decode, and the file a store leaves in its folder. Values go in with
 * setInt, reach disk by flush() or at the end of an engine frame, and are read back by another
 * store on the same folder. Tests of damage write bytes straight to prefs.txt before a store
 * opens, then look at problem(), the log and the prefs.bad names. A store owns its folder for as
 * long as it lives, so a test that needs a new owner first ends the earlier store's scope.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/store/preference_store.h"
#include "platform/store/prefs_format.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

using test::readFile;

// Compares whole lines, so a message logged with extra text around it, or split over two lines,
// does not count.
int timesLogged(Engine& engine, const std::string& line) {
  int n = 0;
  for (const auto& l : engine.log().recent()) n += (l == line) ? 1 : 0;
  return n;
}

// The stream closes on return, so the bytes are in the file before the caller opens a store on it.
// An existing file is cut to nothing first, so no old tail can survive a shorter text.
void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// A store built without a folder lives in memory: flush() succeeds and clears dirty() though no
// file exists.
TEST(PreferenceStore, AbsentKeyReadsZeroAndWritesAreVisibleAtOnce) {
  PreferenceStore store;
  EXPECT_EQ(store.getInt("cash"), 0);
  EXPECT_FALSE(store.hasKey("cash"));
  store.setInt("cash", 500);
  EXPECT_EQ(store.getInt("cash"), 500);
  EXPECT_TRUE(store.hasKey("cash"));
  store.setInt("GDPRPolicy", 0);
  EXPECT_TRUE(store.hasKey("GDPRPolicy"));  // a stored 0 is not an absent key
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.flush());  // in memory: nothing to write, never a failure
  EXPECT_FALSE(store.dirty());
}

TEST(PreferenceStore, RoundTripThroughTheFileKeepsEveryValueAndKey) {
  test::TempDir dir;
  // The keys hold what the text format uses for itself: '=' separates key and value, a newline
  // ends a line and '%' starts an escape. "pct%41" would come back as "pctA" if the percent sign
  // were not escaped. The NUL key needs its explicit length of 5, since a plain literal would end
  // at "nul".
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"levelno", 15},          {"cash", 2147483647},       {"GDPRPolicy", -1},
      {"vehicle10lock", 1},     {"min", -2147483647 - 1},   {"zero", 0},
      {"with space", 3},        {"a=b", 4},                 {"line\nbreak", 5},
      {"pct%41", 6},            {std::string("nul\0x", 5), 7}, {"", 8},
      {"\xc3\xa9t\xc3\xa9", 9},
  };
  {
    PreferenceStore store(dir.path());
    EXPECT_EQ(store.problem(), "");
    for (const auto& [k, v] : cases) store.setInt(k, v);
    ASSERT_TRUE(store.flush()) << store.problem();
  }
  PreferenceStore again(dir.path(), PreferenceStore::Access::ReadOnly);
  EXPECT_EQ(again.problem(), "");
  // An equal size shows that no two keys merged into one and that no stray key appeared; the loop
  // below alone would miss an extra one.
  EXPECT_EQ(again.all().size(), cases.size());
  for (const auto& [k, v] : cases) {
    EXPECT_TRUE(again.hasKey(k)) << k;
    EXPECT_EQ(again.getInt(k), v) << k;
  }
  // One line per key plus the header: no key could add a line of its own.
  const std::string text = readFile(again.file());
  EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), cases.size() + 1);
}

// Three frames, one of them with a write before it: diskWrites() goes 0, 1, 1. The idle third
// frame must not rewrite the file.
TEST(PreferenceStore, FlushesAtTheEndOfAFrameThatWroteOnly) {
  test::TempDir dir;
  Engine engine;
  auto store = std::make_shared<PreferenceStore>(dir.path());
  engine.addService(store);
  engine.runFrame();
  EXPECT_FALSE(fs::exists(store->file()));  // nothing written, nothing saved
  EXPECT_EQ(store->diskWrites(), 0u);
  store->setInt("levelno", 3);
  engine.runFrame();
  EXPECT_FALSE(store->dirty());
  EXPECT_EQ(store->diskWrites(), 1u);
  engine.runFrame();
  EXPECT_EQ(store->diskWrites(), 1u);
  // The first store is still alive, so this one is locked out as an owner, yet it still loads what
  // is on disk.
  EXPECT_EQ(PreferenceStore(dir.path()).getInt("levelno"), 3);
}

TEST(PreferenceStore, FormatRejectsDamage) {
  prefs::Values v{{"cash", 1500}, {"levelno", 2}};
  const std::string good = prefs::encode(v);
  prefs::Values out;
  std::string reason;
  ASSERT_TRUE(prefs::decode(good, out, reason)) << reason;
  EXPECT_EQ(out, v);

  std::string flipped = good;
  // 1500 becomes 9500: same length, still a valid number, so the line parses and just the checksum
  // can give the change away.
  flipped[flipped.find("1500")] = '9';
  std::string badHeader = good;
  badHeader[0] = 'X';
  std::string badEscape = prefs::encode({{"k%", 1}});
  // The key "k%" is stored as "k%25". Swapping in "%zz" keeps the length and leaves a percent sign
  // without two hex digits after it.
  badEscape.replace(badEscape.find("%25"), 3, "%zz");
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "empty"},
      {good.substr(0, good.size() - 3), "torn"},
      {flipped, "altered digit"},
      {badHeader, "header"},
      {good + "extra=1\n", "appended line"},
      {"skybus-prefs 2 0 00000000\n", "future version"},
      {"skybus-prefs 1 1 00000000\n", "count without lines"},
      {badEscape, "bad escape"},
  };
  for (const auto& [text, what] : cases) {
    EXPECT_FALSE(prefs::decode(text, out, reason)) << what;
    EXPECT_FALSE(reason.empty()) << what;
  }
}

// A file with a good header and checksum around the given lines, as a tool other than the
// game could write it.
std::string sealed(const std::string& body, size_t count) {
  // The longest header fits: 15 characters up to the count, at most 20 digits for a 64-bit count,
  // a space, 8 hex digits, a newline and the NUL make 46.
  char header[64];
  // The checksum covers the body alone, not the header, and is padded to 8 digits. The count comes
  // from the caller rather than from the body, so a test can seal a wrong count under a right
  // checksum.
  std::snprintf(header, sizeof header, "skybus-prefs 1 %zu %08x\n", count,
                static_cast<unsigned>(prefs::crc32(body)));
  return header + body;
}

// Every number the stored text holds: the header's version, count and checksum, and each
// value. None of them throws; a value beyond 32 bits is left out and named, the rest is kept.
TEST(PreferenceStore, FormatReadsEveryStoredNumberWithoutThrowing) {
  struct Case {
    std::string text;
    bool valid;
    prefs::Values kept;
    std::vector<std::string> outOfRange;  // as the file spells them
  };
  // The first two rows sit on the 32-bit limits and the next two go one past them. Sealed rows
  // carry a matching checksum, so a rejection there comes from the lines or the count. A key that
  // is left out still counts as a line and still clashes with a second "cash", whichever of the
  // two comes first.
  const std::vector<Case> cases = {
      {sealed("cash=2147483647\n", 1), true, {{"cash", 2147483647}}, {}},
      {sealed("cash=-2147483648\n", 1), true, {{"cash", -2147483647 - 1}}, {}},
      {sealed("cash=5\nvehicle2lock=2147483648\n", 2), true, {{"cash", 5}}, {"vehicle2lock"}},
      {sealed("cash=-2147483649\nlevelno=3\n", 2), true, {{"levelno", 3}}, {"cash"}},
      {sealed("a=99999999999999999999999999999999\nb%0Ac=-99999999999999999999999\n", 2), true, {}, {"a", "b%0Ac"}},
      {sealed("cash=99999999999\ncash=1\n", 2), false, {}, {}},  // still one line per key
      {sealed("cash=1\ncash=99999999999\n", 2), false, {}, {}},
      {sealed("cash=99999999999\n", 2), false, {}, {}},  // the header counts an ignored line too
      {sealed("cash=1.5\n", 1), false, {}, {}},
      {sealed("cash=+1\n", 1), false, {}, {}},
      {sealed("cash=--1\n", 1), false, {}, {}},
      {sealed("cash=\n", 1), false, {}, {}},
      {sealed("cash=12a\n", 1), false, {}, {}},
      {sealed("cash=0x10\n", 1), false, {}, {}},
      {"skybus-prefs 99999999999 0 00000000\n", false, {}, {}},
      {"skybus-prefs -1 0 00000000\n", false, {}, {}},
      {"skybus-prefs 1 99999999999999999999999 00000000\n", false, {}, {}},
      {"skybus-prefs 1 -1 00000000\n", false, {}, {}},
      {"skybus-prefs 1 0 -0000000\n", false, {}, {}},
      {"skybus-prefs 1 0 1FFFFFFFF\n", false, {}, {}},
      {"skybus-prefs 1 0 0000000g\n", false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    prefs::Values out;
    std::string reason;
    // Starts with an old entry to show that decode replaces the list: a row without bad values
    // must end with it empty.
    std::vector<std::string> outOfRange{"left from before"};
    bool valid = false;
    EXPECT_NO_THROW(valid = prefs::decode(c.text, out, reason, &outOfRange));
    EXPECT_EQ(valid, c.valid) << reason;
    // For a rejected text the test asks just for a reason; it makes no claim about what out and
    // outOfRange then hold.
    if (!c.valid) {
      EXPECT_FALSE(reason.empty());
      continue;
    }
    EXPECT_EQ(out, c.kept);
    EXPECT_EQ(outOfRange, c.outOfRange);
    // Without a list to name them in, such a value makes the file invalid.
    EXPECT_EQ(prefs::decode(c.text, out, reason), c.outOfRange.empty()) << reason;
  }
}

TEST(PreferenceStore, AValueOutOfRangeIsIgnoredWithOneLogLineAndTheRestKept) {
  test::TempDir dir;
  const fs::path file = dir.path() / "prefs.txt";
  // The count is 3 although two values will be kept, as the header counts the ignored line too.
  writeFile(file, sealed("cash=1500\nunlocklevelno=4\nvehicle3lock=99999999999\n", 3));
  Engine engine;
  auto store = std::make_shared<PreferenceStore>(dir.path());
  store->setLog(&engine.log());
  engine.addService(store);
  EXPECT_EQ(store->getInt("cash"), 1500);
  EXPECT_EQ(store->getInt("unlocklevelno"), 4);
  EXPECT_FALSE(store->hasKey("vehicle3lock"));
  EXPECT_EQ(store->problem(), "preferences file " + file.string() +
                                  ": ignored key 'vehicle3lock': the value is out of range");
  // One value out of range does not make the file corrupt, so it stays in place and is not set
  // aside.
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.bad-1"));
  store->setInt("levelno", 2);
  engine.runFrame();
  engine.runFrame();
  // Two frames have run since the store was opened, so a problem reported per frame would show up
  // twice.
  EXPECT_EQ(timesLogged(engine, store->problem()), 1);
  PreferenceStore again(dir.path(), PreferenceStore::Access::ReadOnly);
  // The save made by the first frame holds just the kept keys, so vehicle3lock is gone from the
  // file and a new reader has nothing to complain about.
  EXPECT_EQ(again.problem(), "");
  EXPECT_EQ(again.getInt("cash"), 1500);
  EXPECT_EQ(again.getInt("levelno"), 2);
}

TEST(PreferenceStore, CorruptFileIsKeptAsideAndTheStoreStartsFromDefaults) {
  test::TempDir dir;
  {
    PreferenceStore store(dir.path());
    store.setInt("cash", 1000);
    ASSERT_TRUE(store.flush());
  }
  const fs::path file = dir.path() / "prefs.txt";
  std::string text = readFile(file);
  // 1000 becomes 7000 under the old checksum. The changed text is kept to compare with the file
  // set aside, which must match byte for byte.
  text[text.find("1000")] = '7';
  writeFile(file, text);
  // An older bad file is never overwritten: the new one takes the next free name.
  writeFile(dir.path() / "prefs.bad-1", "older bad file");

  Engine engine;
  auto store = std::make_shared<PreferenceStore>(dir.path());
  store->setLog(&engine.log());
  engine.addService(store);
  EXPECT_EQ(store->getInt("cash"), 0);
  EXPECT_FALSE(store->hasKey("cash"));
  EXPECT_NE(store->problem().find(file.string()), std::string::npos) << store->problem();
  EXPECT_NE(store->problem().find("checksum"), std::string::npos) << store->problem();
  EXPECT_EQ(readFile(dir.path() / "prefs.bad-1"), "older bad file");
  EXPECT_EQ(readFile(dir.path() / "prefs.bad-2"), text);
  // The bad file was moved, not copied, which leaves the name free for the next save.
  EXPECT_FALSE(fs::exists(file));

  // The game goes on and saves again; the problem is logged once, as one line.
  store->setInt("levelno", 1);
  engine.runFrame();
  engine.runFrame();
  EXPECT_EQ(timesLogged(engine, store->problem()), 1);
  EXPECT_EQ(PreferenceStore(dir.path()).getInt("levelno"), 1);
  EXPECT_EQ(readFile(dir.path() / "prefs.bad-2"), text);
}

TEST(PreferenceStore, UnreadableFileIsKeptAside) {
  test::TempDir dir;
  // A folder where the file should be cannot be read as one.
  fs::create_directories(dir.path() / "prefs.txt" / "inside");
  PreferenceStore store(dir.path());
  EXPECT_NE(store.problem().find("prefs.txt"), std::string::npos);
  // The folder is moved whole, with its contents, rather than emptied or deleted.
  EXPECT_TRUE(fs::is_directory(dir.path() / "prefs.bad-1" / "inside"));
  store.setInt("cash", 5);
  EXPECT_TRUE(store.flush()) << store.problem();
  EXPECT_EQ(PreferenceStore(dir.path()).getInt("cash"), 5);
}

TEST(PreferenceStore, LeftoverTempFileIsIgnored) {
  test::TempDir dir;
  {
    PreferenceStore store(dir.path());
    store.setInt("cash", 20);
    ASSERT_TRUE(store.flush());
  }
  writeFile(dir.path() / "prefs.txt.tmp", "half a write");
  // This store must be the owner, because a read-only one would leave the temp file where it is.
  // The block above has ended, so the lock is free.
  PreferenceStore store(dir.path());
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(store.getInt("cash"), 20);
  EXPECT_FALSE(fs::exists(dir.path() / "prefs.txt.tmp"));
}

TEST(PreferenceStore, WriteFailureKeepsValuesAndOldFileAndRetriesNextFlush) {
  test::TempDir dir;
  const fs::path saveDir = dir.path() / "save";
  {
    PreferenceStore store(saveDir);
    store.setInt("cash", 100);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = readFile(saveDir / "prefs.txt");
  // Opened while the folder is still good, so it has loaded cash=100 and the failure below hits
  // the write, not the open.
  PreferenceStore store(saveDir);

  // Make the folder refuse writes. As root chmod does not stop us, so the test puts a regular
  // file in the place of the temp file's folder instead: open() then fails with ENOTDIR.
  fs::permissions(saveDir, fs::perms::owner_read | fs::perms::owner_exec);
  // access() asks for the real user: it fails for an ordinary user once the write bit is gone, but
  // succeeds for root, which picks the second way to cause the failure.
  const bool chmodWorks = ::access(saveDir.c_str(), W_OK) != 0;
  if (!chmodWorks) {
    fs::permissions(saveDir, fs::perms::owner_all);
    fs::rename(saveDir, dir.path() / "moved");
    writeFile(saveDir, "a regular file where the folder was");
  }

  store.setInt("cash", 200);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.diskWrites(), 0u);  // a failed write is not counted
  EXPECT_NE(store.problem().find("prefs.txt"), std::string::npos) << store.problem();
  EXPECT_EQ(store.getInt("cash"), 200);
  // Staying dirty is what makes the later flush() try again; no setInt comes in between.
  EXPECT_TRUE(store.dirty());
  const fs::path oldFile = chmodWorks ? saveDir / "prefs.txt" : dir.path() / "moved" / "prefs.txt";
  EXPECT_EQ(readFile(oldFile), before);

  // The folder comes back: the next flush writes what is in memory.
  if (chmodWorks) {
    fs::permissions(saveDir, fs::perms::owner_all);
  } else {
    fs::remove(saveDir);
    fs::rename(dir.path() / "moved", saveDir);
  }
  EXPECT_TRUE(store.flush()) << store.problem();
  // A successful write clears the problem left by the failed one.
  EXPECT_EQ(store.problem(), "");
  EXPECT_EQ(PreferenceStore(saveDir).getInt("cash"), 200);
}

TEST(PreferenceStore, DefaultDirFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  // Copied now because setenv and unsetenv may invalidate what getenv returned. After this the old
  // pointers serve just to tell whether a variable was set.
  const std::string keepXdg = oldXdg ? oldXdg : "";
  const std::string keepHome = oldHome ? oldHome : "";
  ::setenv("XDG_DATA_HOME", "/data/x", 1);
  ::setenv("HOME", "/home/p", 1);
  EXPECT_EQ(PreferenceStore::defaultDir(), fs::path("/data/x/skybus"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(PreferenceStore::defaultDir(), fs::path("/home/p/.local/share/skybus"));
  // A variable that was unset at the start stays unset, rather than coming back as an empty
  // string.
  if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
  ::setenv("HOME", keepHome.c_str(), 1);
  if (!oldHome) ::unsetenv("HOME");
}

}  // namespace
}  // namespace sky
