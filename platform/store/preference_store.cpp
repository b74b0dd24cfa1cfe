/*
 * Loads named integers from a text file once at construction, serves reads and writes from memory,
 * and saves the whole map through a temp file and a rename. setInt only marks the store dirty;
 * endFrame then calls flush, which does the encoding and writing. When a load fails, values_ stays
 * empty and moveAside tries to rename the bad file; badFileInPlace_ records a failure to do so and
 * holds back later saves. loadProblem_ keeps the load failure, while problem_ holds the current
 * one and falls back to loadProblem_ after a successful save.
 */
#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "platform/store/prefs_format.h"

namespace sky {

namespace {

constexpr const char* kFileName = "prefs.txt";
// Lives in the same folder as the real file, so the final rename stays on one file system and
// replaces the old file in a single step.
constexpr const char* kTempName = "prefs.txt.tmp";
// Far above anything the game stores; a bigger file is not ours.
constexpr off_t kMaxFileBytes = off_t{16} * 1024 * 1024;

std::string errnoText(int err) { return std::strerror(err); }

// Reads the whole file; false with a reason when it cannot.
bool readAll(const std::filesystem::path& path, std::string& out, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot be opened (" + errnoText(errno) + ")";
    return false;
  }
  struct stat st {};
  // Tests the descriptor just opened, not the path, so the file that was checked is the one that
  // gets read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    reason = "is not a regular file";
    return false;
  }
  if (st.st_size > kMaxFileBytes) {
    ::close(fd);
    reason = "is too large to be a preferences file";
    return false;
  }
  out.clear();
  char buf[8192];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      // A signal arrived before any byte was read; that is no failure, so read again.
      if (errno == EINTR) continue;
      reason = "cannot be read (" + errnoText(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    // The file can grow after fstat, so the limit is applied to the bytes really read as well.
    if (out.size() > static_cast<size_t>(kMaxFileBytes)) {
      reason = "is too large to be a preferences file";
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

// write may take fewer bytes than offered, so the loop goes on from done: if 4096 of 10000 bytes
// are taken, the next call starts at offset 4096. On false, errno still belongs to the failed
// write, and writeFile reads it.
bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// Makes a rename inside dir durable.
bool syncDir(const std::filesystem::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// file_ is built from dir_, which relies on dir_ being declared first in the class.
PreferenceStore::PreferenceStore(std::filesystem::path dir)
    : dir_(std::move(dir)), file_(dir_ / kFileName), persistent_(true) {
  load();
}

int32_t PreferenceStore::getInt(std::string_view key) const {
  const auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

// Setting an equal value leaves the store clean and costs no disk write. Setting 0 on an absent
// key still adds it and marks the store dirty: getInt reads the same as before, but hasKey
// changes.
void PreferenceStore::setInt(std::string_view key, int32_t value) {
  const auto it = values_.find(key);
  if (it != values_.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    values_.emplace(std::string(key), value);
  }
  dirty_ = true;
}

bool PreferenceStore::hasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

bool PreferenceStore::load() {
  std::error_code ec;
  // A temp file left by a write that was cut short: the real file is still the last good one.
  std::filesystem::remove(dir_ / kTempName, ec);
  // symlink_status does not follow links, so a link to nowhere counts as a present file and is not
  // mistaken for a first start.
  const auto status = std::filesystem::symlink_status(file_, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return true;  // first start

  std::string text;
  std::string reason;
  prefs::Values loaded;
  if (!readAll(file_, text, reason)) {
    moveAside(reason);
    return false;
  }
  if (!prefs::decode(text, loaded, reason)) {
    moveAside("is corrupt: " + reason);
    return false;
  }
  // Decoding went into a local map, so entries from a file that fails halfway never reach values_.
  values_ = std::move(loaded);
  return true;
}

// Keeps a bad file as prefs.bad-N (the first N not taken) so nothing is ever overwritten.
bool PreferenceStore::moveAside(const std::string& why) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    const auto aside = dir_ / ("prefs.bad-" + std::to_string(n));
    // With prefs.bad-1 and prefs.bad-2 present, the file becomes prefs.bad-3. A dangling link also
    // counts as a taken name.
    if (std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) continue;
    std::filesystem::rename(file_, aside, ec);
    if (ec) break;
    syncDir(dir_);
    badFileInPlace_ = false;
    loadProblem_ = "preferences file " + file_.string() + " " + why + "; kept it as " +
                   aside.string() + " and started from defaults";
    problem_ = loadProblem_;
    return true;
  }
  badFileInPlace_ = true;
  loadProblem_ = "preferences file " + file_.string() + " " + why +
                 " and cannot be moved aside (" + (ec ? ec.message() : "no free name") +
                 "); started from defaults and will not save over it";
  problem_ = loadProblem_;
  return false;
}

bool PreferenceStore::writeFile(std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  if (ec) {
    error = "cannot create the save folder (" + ec.message() + ")";
    return false;
  }
  const std::string data = prefs::encode(values_);
  const auto temp = dir_ / kTempName;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot create " + temp.string() + " (" + errnoText(errno) + ")";
    return false;
  }
  bool ok = writeAll(fd, data);
  // Saved at once, because the later close can overwrite errno.
  int err = errno;
  // The data must be on disk before the rename; otherwise a crash could leave the real name
  // pointing at an incomplete file.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
  // close runs whatever happened before, but its error counts only if nothing failed earlier, so
  // the first cause is the one reported.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok && ::rename(temp.c_str(), file_.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    error = "cannot write (" + errnoText(err) + ")";
    return false;
  }
  // Some file systems cannot sync a folder; the new file is in place either way.
  syncDir(dir_);
  return true;
}

// dirty_ is cleared only once the store is written, so a failed save is tried again at the end of
// the next frame with the values still in memory.
bool PreferenceStore::flush() {
  if (!dirty_) return true;
  if (!persistent_) {
    dirty_ = false;
    return true;
  }
  if (badFileInPlace_) {
    // Try again to keep the bad file before the first save lands on its name.
    const std::string keep = loadProblem_;
    const bool moved = moveAside("was unreadable");
    loadProblem_ = keep;
    problem_ = keep;
    if (!moved) {
      problem_ = "cannot save preferences to " + file_.string() +
                 ": the unreadable file there cannot be moved aside";
      return false;
    }
  }
  std::string error;
  if (!writeFile(error)) {
    problem_ = "cannot save preferences to " + file_.string() + ": " + error;
    return false;
  }
  dirty_ = false;
  ++diskWrites_;
  problem_ = loadProblem_;
  return true;
}

void PreferenceStore::endFrame() {
  if (dirty_) flush();
  // A save that fails frame after frame produces the same text and is reported once; a different
  // text is reported again.
  if (!problem_.empty() && problem_ != reportedProblem_) {
    reportedProblem_ = problem_;
    Engine* e = Engine::current();
    if (e != nullptr) e->log().write(problem_);
    // With --log the log line already reached stderr.
    if (e == nullptr || !e->log().echo()) std::fprintf(stderr, "%s\n", Log::escape(problem_).c_str());
  }
}

std::filesystem::path PreferenceStore::defaultDir() {
  // Relative XDG paths are to be ignored, as the base directory rules say.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "skybus";
  const char* home = std::getenv("HOME");
  std::string homeDir = home != nullptr ? home : "";
  // HOME may be unset or empty; the user database is asked next, and the last resort is a folder
  // relative to the working directory.
  if (homeDir.empty()) {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
      homeDir = pw->pw_dir;
    }
  }
  if (homeDir.empty()) return std::filesystem::path(".skybus");
  return std::filesystem::path(homeDir) / ".local" / "share" / "skybus";
}

}  // namespace sky
