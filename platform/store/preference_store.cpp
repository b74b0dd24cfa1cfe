#include "platform/store/preference_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/prefs_format.h"

namespace sky {

namespace {

constexpr const char* kLockName = "prefs.lock";
// Each write goes through a temp of its own, prefs.txt.tmp-<pid>-<n>; older builds used the
// bare name. Only regular files by these names are ours to clean up.
constexpr std::string_view kTempName = "prefs.txt.tmp";
constexpr int kTempNameTries = 64;
// Far above anything the game stores; a bigger file is not ours.
constexpr off_t kMaxFileBytes = off_t{16} * 1024 * 1024;

std::string errnoText(int err) { return std::strerror(err); }

bool isOurTemp(const std::string& name) {
  return name == kTempName || (name.size() > kTempName.size() + 1 && name.rfind(kTempName, 0) == 0 &&
                               name[kTempName.size()] == '-');
}

// Reads the whole file; false with a reason when it cannot. The open does not wait (a FIFO
// in the file's place would block it until a writer came) and the type is checked on the
// open file, before any read.
bool readAll(const std::filesystem::path& path, std::string& out, std::string& reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    reason = "cannot be opened (" + errnoText(errno) + ")";
    return false;
  }
  struct stat st {};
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
      if (errno == EINTR) continue;
      reason = "cannot be read (" + errnoText(errno) + ")";
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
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

PreferenceStore::PreferenceStore(std::filesystem::path dir, Access access)
    : dir_(std::move(dir)), file_(dir_ / kFileName), persistent_(true), readOnly_(access == Access::ReadOnly) {
  if (!readOnly_) lockFolder();
  load();
  if (lockedOut_) {
    problem_ = "save folder " + dir_.string() + " is in use by another game: this game plays without saving";
    if (!loadProblem_.empty()) problem_ += "; " + loadProblem_;
  }
}

PreferenceStore::~PreferenceStore() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

// The lock lives as long as the store. Where no lock can be had at all (a file system without
// locks, a folder that cannot be made) the store saves as before, but cleans no temps, since
// it cannot tell whose they are.
void PreferenceStore::lockFolder() {
  std::error_code ec;
  std::filesystem::create_directories(dir_, ec);
  const auto path = dir_ / kLockName;
  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  // A read-only folder that already has the lock file can still be locked through it.
  if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | kFlags);
  if (fd < 0) return;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    lockedOut_ = errno == EWOULDBLOCK;
    ::close(fd);
    return;
  }
  lockFd_ = fd;
}

// With the folder locked no other game is writing, so every temp of ours left there is from a
// write that was cut short: the real file is still the last good one.
void PreferenceStore::removeStaleTemps() {
  if (lockFd_ < 0) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(dir_, ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!isOurTemp(name)) continue;
    std::error_code typeEc;
    if (it->symlink_status(typeEc).type() != std::filesystem::file_type::regular) continue;
    ::unlink(it->path().c_str());
  }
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
  removeStaleTemps();
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(file_, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) return true;  // first start

  std::string text;
  std::string reason;
  prefs::Values loaded;
  if (!readAll(file_, text, reason)) {
    readProblem(reason);
    return false;
  }
  std::vector<std::string> outOfRange;
  if (!prefs::decode(text, loaded, reason, &outOfRange)) {
    readProblem("is corrupt: " + reason);
    return false;
  }
  values_ = std::move(loaded);
  if (!outOfRange.empty()) {
    // The store holds 32-bit numbers only: such a key cannot be the game's, and the rest is good.
    std::string keys;
    for (const auto& k : outOfRange) keys += (keys.empty() ? "'" : ", '") + k + "'";
    loadProblem_ = "preferences file " + file_.string() + ": ignored " +
                   (outOfRange.size() == 1 ? "key " : "keys ") + keys + ": the value is out of range";
    problem_ = loadProblem_;
  }
  return true;
}

// Only the folder's owner moves a bad file aside; a reader leaves it for the owner to find.
void PreferenceStore::readProblem(const std::string& why) {
  if (!readOnly_ && !lockedOut_) {
    moveAside(why);
    return;
  }
  loadProblem_ = "preferences file " + file_.string() + " " + why + "; left it in place" +
                 (readOnly_ ? "" : " and started from defaults");
  problem_ = loadProblem_;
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
  // A name no other write uses, made by this open alone: nothing else can be writing it, and
  // whatever already sits at a name (a folder, a link) is passed over, never written through.
  static std::atomic<uint64_t> serial{0};
  std::filesystem::path temp;
  int fd = -1;
  for (int tries = 0; fd < 0 && tries < kTempNameTries; ++tries) {
    temp = dir_ / (std::string(kTempName) + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // Named by its folder: the temp's own name changes with every try, the message must not.
    error = "cannot create a temp file in " + dir_.string() + " (" + errnoText(errno) + ")";
    return false;
  }
  bool ok = writeAll(fd, data);
  int err = errno;
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
  }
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

bool PreferenceStore::flush() {
  if (!dirty_) return true;
  if (!persistent_) {
    dirty_ = false;
    return true;
  }
  // A reader or a game locked out keeps its changes in memory; the problem is said already.
  if (readOnly_ || lockedOut_) return false;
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

bool PreferenceStore::unsaved() const { return persistent_ && !readOnly_ && (lockedOut_ || dirty_); }

std::string PreferenceStore::unsavedReason() const {
  if (lockedOut_) return "another game held the save folder " + dir_.string();
  if (!problem_.empty()) return problem_;
  return "the last changes to " + file_.string() + " were not written";
}

void PreferenceStore::endFrame() {
  if (dirty_) flush();
  reportProblem();
}

void PreferenceStore::reportProblem() {
  if (!problem_.empty() && problem_ != reportedProblem_) {
    reportedProblem_ = problem_;
    if (log_ != nullptr) log_->write(problem_);
    // With --log the log line already reached stderr.
    if (log_ == nullptr || !log_->echo()) std::fprintf(stderr, "%s\n", Log::escape(problem_).c_str());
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
