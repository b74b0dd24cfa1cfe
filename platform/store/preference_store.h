#pragma once
// PreferenceStore: named 32-bit integers that survive restarts. Absent keys read 0; writes are
// visible at once. The store is written to disk crash-safely at the end of every frame that
// wrote (flush), so the writes of one frame land together or not at all.
//
// One game at a time owns a save folder: the owner holds an advisory lock on prefs.lock there
// for as long as the store lives. A second game on the same folder reads the save, plays
// without saving and says so; a read-only store (--print-save) takes no lock and changes
// nothing in the folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/engine_service.h"

namespace sky {

class Log;

class PreferenceStore : public EngineService {
 public:
  enum class Access {
    Owner,     // locks the folder, cleans its own stale temps, moves a bad file aside, saves
    ReadOnly,  // reads the file and leaves the folder exactly as it was
  };

  // In memory only (tests); nothing is read or written on disk.
  PreferenceStore() = default;
  // Backed by a file in dir. A corrupt or unreadable file is moved aside (never overwritten),
  // reported in one line through `problem()`, and the store starts from defaults.
  explicit PreferenceStore(std::filesystem::path dir, Access access = Access::Owner);
  ~PreferenceStore() override;
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  int32_t getInt(std::string_view key) const;
  void setInt(std::string_view key, int32_t value);
  bool hasKey(std::string_view key) const;
  const std::map<std::string, int32_t, std::less<>>& all() const { return values_; }

  // Writes the store to disk if anything changed since the last flush. Returns false (with
  // `problem()` set, the values kept in memory, the old file untouched) when it cannot.
  bool flush();
  bool dirty() const { return dirty_; }
  // How many times a flush has put the store on disk (a watcher compares it frame to frame).
  uint64_t diskWrites() const { return diskWrites_; }
  // The last load or write problem as one line naming the file, or "".
  const std::string& problem() const { return problem_; }
  const std::filesystem::path& file() const { return file_; }

  // Another game held the save folder when this store opened it: nothing is ever saved.
  bool lockedOut() const { return lockedOut_; }
  // The run's progress is not (all) on disk: a write that could not be saved, or a game
  // locked out of its save folder. `unsavedReason()` says why in one line.
  bool unsaved() const;
  std::string unsavedReason() const;

  // Where a problem is said: the game's log (the assembly hands it the engine's). Without one,
  // problems go to stderr only.
  void setLog(Log* log) { log_ = log; }

  // EngineService: flush at the end of every frame that wrote; a new problem is written once
  // to the log and, unless the log already echoes to it, to stderr.
  void endFrame() override;
  // Writes a problem not yet said (as endFrame does); a game calls it once its log is open.
  void reportProblem();

  // The save folder: --save-dir, else $XDG_DATA_HOME/skybus, else ~/.local/share/skybus.
  static std::filesystem::path defaultDir();
  // The save's file name inside its folder.
  static constexpr const char* kFileName = "prefs.txt";

 private:
  void lockFolder();
  void removeStaleTemps();
  bool load();
  void readProblem(const std::string& why);
  bool moveAside(const std::string& why);
  bool writeFile(std::string& error);
  std::map<std::string, int32_t, std::less<>> values_;
  Log* log_ = nullptr;
  std::filesystem::path dir_;
  std::filesystem::path file_;
  std::string problem_;
  std::string reportedProblem_;
  std::string loadProblem_;  // kept after later writes succeed
  bool dirty_ = false;
  uint64_t diskWrites_ = 0;
  bool persistent_ = false;
  bool readOnly_ = false;
  bool lockedOut_ = false;
  int lockFd_ = -1;
  bool badFileInPlace_ = false;  // a bad file could not be moved aside: never write over it
};

}  // namespace sky
