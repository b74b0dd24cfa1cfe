// One owner per save folder, temps of the store's own, and what else may sit in the folder: a
// second store is locked out, only stale temps of ours are removed, nothing at a temp's name
// blocks or redirects a save, a FIFO in the file's place does not hang the open, and a
// read-only store changes nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/store/preference_store.h"
#include "tests/platform/store/fifo_watchdog.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;

using test::readFile;

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

std::vector<std::string> tempsIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("prefs.txt.tmp", 0) == 0) names.push_back(n);
  }
  return names;
}

// Every entry of the folder with its bytes (a folder or a link reads as its kind).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  std::map<std::string, std::string> s;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    const auto rel = fs::relative(e.path(), dir).string();
    const auto type = fs::symlink_status(e.path()).type();
    s[rel] = type == fs::file_type::regular ? readFile(e.path())
             : type == fs::file_type::symlink ? "link to " + fs::read_symlink(e.path()).string()
                                              : "kind " + std::to_string(static_cast<int>(type));
  }
  return s;
}

TEST(PreferenceStoreLock, ASecondStoreOnTheFolderIsLockedOutAndWritesNothing) {
  test::TempDir dir;
  PreferenceStore first(dir.path());
  EXPECT_FALSE(first.lockedOut());
  first.setInt("cash", 100);
  ASSERT_TRUE(first.flush()) << first.problem();
  // A write of the first game cut short, as the second game starts.
  writeFile(dir.path() / "prefs.txt.tmp-1-1", "the first game's write under way");

  PreferenceStore second(dir.path());
  EXPECT_TRUE(second.lockedOut());
  EXPECT_NE(second.problem().find("in use by another game"), std::string::npos) << second.problem();
  EXPECT_NE(second.problem().find(dir.path().string()), std::string::npos) << second.problem();
  EXPECT_EQ(second.getInt("cash"), 100);  // it plays on from the save
  EXPECT_TRUE(fs::exists(dir.path() / "prefs.txt.tmp-1-1")) << "the other game's temp was removed";
  EXPECT_TRUE(second.unsaved());  // even before it writes: it can never save
  second.setInt("cash", 999);
  EXPECT_FALSE(second.flush());
  EXPECT_EQ(second.diskWrites(), 0u);
  EXPECT_NE(second.unsavedReason().find("another game"), std::string::npos) << second.unsavedReason();

  first.setInt("cash", 200);
  ASSERT_TRUE(first.flush()) << first.problem();
  EXPECT_FALSE(first.unsaved());
  EXPECT_EQ(PreferenceStore(dir.path(), PreferenceStore::Access::ReadOnly).getInt("cash"), 200);
}

TEST(PreferenceStoreLock, TheLockIsReleasedWithTheStore) {
  test::TempDir dir;
  { PreferenceStore gone(dir.path()); }
  PreferenceStore owner(dir.path());
  EXPECT_FALSE(owner.lockedOut()) << owner.problem();
  EXPECT_EQ(owner.problem(), "");
}

TEST(PreferenceStoreLock, OnlyTheStoresOwnStaleTempsAreRemoved) {
  test::TempDir dir;
  test::TempDir outside;
  writeFile(outside.path() / "target", "not ours");
  const fs::path d = dir.path();
  writeFile(d / "prefs.txt.tmp", "an older build's temp");
  writeFile(d / "prefs.txt.tmp-4242-7", "a write cut short");
  fs::create_directories(d / "prefs.txt.tmp-1-1" / "inside");
  writeFile(d / "prefs.txt.tmpx", "another name");
  writeFile(d / "prefs.txt.tmp-", "another name");
  writeFile(d / "notes.tmp", "the player's");
  fs::create_symlink(outside.path() / "target", d / "prefs.txt.tmp-5-5");

  PreferenceStore owner(d);
  EXPECT_EQ(owner.problem(), "");
  const std::vector<std::pair<std::string, bool>> expected = {
      {"prefs.txt.tmp", false}, {"prefs.txt.tmp-4242-7", false}, {"prefs.txt.tmp-1-1/inside", true},
      {"prefs.txt.tmpx", true}, {"prefs.txt.tmp-", true},         {"notes.tmp", true},
      {"prefs.txt.tmp-5-5", true},
  };
  for (const auto& [name, kept] : expected) {
    EXPECT_EQ(fs::exists(fs::symlink_status(d / name)), kept) << name;
  }
  EXPECT_EQ(readFile(outside.path() / "target"), "not ours");
}

TEST(PreferenceStoreLock, NothingAtATempNameBlocksOrRedirectsASave) {
  struct Case {
    std::string name;
    std::function<void(const fs::path& temp, const fs::path& outside)> make;
  };
  const std::vector<Case> cases = {
      {"a folder with files in it",
       [](const fs::path& temp, const fs::path&) { fs::create_directories(temp / "inside"); }},
      {"a link to a file elsewhere",
       [](const fs::path& temp, const fs::path& outside) { fs::create_symlink(outside, temp); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    test::TempDir elsewhere;
    const fs::path outside = elsewhere.path() / "file";
    writeFile(outside, "keep me");
    PreferenceStore store(dir.path());
    // Put there while the game runs, after the store has looked at the folder.
    c.make(dir.path() / "prefs.txt.tmp", outside);
    for (int32_t cash = 1; cash <= 3; ++cash) {
      store.setInt("cash", cash * 500);
      ASSERT_TRUE(store.flush()) << store.problem();
    }
    EXPECT_FALSE(store.unsaved());
    EXPECT_EQ(fs::symlink_status(store.file()).type(), fs::file_type::regular);
    EXPECT_EQ(readFile(outside), "keep me");
    EXPECT_EQ(tempsIn(dir.path()), std::vector<std::string>{"prefs.txt.tmp"}) << "a temp was left behind";
    EXPECT_EQ(PreferenceStore(dir.path(), PreferenceStore::Access::ReadOnly).getInt("cash"), 1500);
  }
}

// A FIFO where the file should be: the open returns at once.
TEST(PreferenceStoreLock, AFifoInPlaceOfTheFileDoesNotBlockTheOpen) {
  for (const auto access : {PreferenceStore::Access::Owner, PreferenceStore::Access::ReadOnly}) {
    const bool owner = access == PreferenceStore::Access::Owner;
    SCOPED_TRACE(owner ? "owner" : "read only");
    test::TempDir dir;
    const fs::path fifo = dir.path() / "prefs.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    test::FifoWatchdog watchdog(fifo, std::chrono::seconds(10));
    std::string problem;
    {
      PreferenceStore store(dir.path(), access);
      problem = store.problem();
      EXPECT_TRUE(store.all().empty());
    }
    EXPECT_FALSE(watchdog.stop()) << "the open waited for a writer";
    EXPECT_NE(problem.find("is not a regular file"), std::string::npos) << problem;
    // The owner keeps it aside; a reader leaves it where it is.
    EXPECT_EQ(fs::symlink_status(fifo).type() == fs::file_type::fifo, !owner);
    EXPECT_EQ(fs::exists(fs::symlink_status(dir.path() / "prefs.bad-1")), owner);
  }
}

TEST(PreferenceStoreLock, AReadOnlyStoreLeavesTheFolderAsItWasAndTakesNoLock) {
  test::TempDir dir;
  const fs::path d = dir.path();
  writeFile(d / "prefs.txt", "skybus-prefs 1 1 00000000\ncash=1\n");  // a bad checksum
  writeFile(d / "prefs.txt.tmp-77-1", "a write cut short");
  const auto before = snapshot(d);
  {
    PreferenceStore reader(d, PreferenceStore::Access::ReadOnly);
    EXPECT_NE(reader.problem().find("left it in place"), std::string::npos) << reader.problem();
    EXPECT_FALSE(reader.unsaved());
    EXPECT_EQ(snapshot(d), before);
  }
  EXPECT_EQ(snapshot(d), before);
  {
    PreferenceStore reader(d, PreferenceStore::Access::ReadOnly);
    PreferenceStore game(d);  // a game starting now owns the folder as usual
    EXPECT_FALSE(game.lockedOut());
  }
  const fs::path missing = d / "no-such-folder";
  { PreferenceStore reader(missing, PreferenceStore::Access::ReadOnly); }
  EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
}  // namespace sky
