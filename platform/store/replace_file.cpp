#include "platform/store/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace sky {
namespace {

std::string errnoText(int err) { return std::strerror(err); }

// Absent or a regular file: anything else at the target is not ours to replace.
bool targetIsReplaceable(const std::filesystem::path& file, std::string& error) {
  struct stat st {};
  if (::lstat(file.c_str(), &st) != 0) {
    if (errno == ENOENT) return true;
    error = "cannot write " + file.string() + ": " + errnoText(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    error = "cannot write " + file.string() + ": it is not a regular file";
    return false;
  }
  return true;
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool replaceFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error) {
  if (file.empty() || !file.has_filename()) {
    error = "cannot write '" + file.string() + "': not a file name";
    return false;
  }
  if (!targetIsReplaceable(file, error)) return false;

  // pid and a counter keep two games and two pictures of one game apart; O_EXCL makes sure
  // the name was not there before (a link planted at it makes us take the next name).
  static std::atomic<unsigned> serial{0};
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    tmp = file.string() + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    error = "cannot write " + file.string() + ": " + errnoText(errno);
    return false;
  }
  const bool wrote = writeAll(fd, bytes);
  const int writeErr = errno;
  const bool closed = ::close(fd) == 0;
  if (!wrote || !closed) {
    ::unlink(tmp.c_str());
    error = "cannot write " + file.string() + ": " + errnoText(wrote ? errno : writeErr);
    return false;
  }
  // Looked at again just before the rename: the target may have changed while we wrote.
  std::string changed;
  if (!targetIsReplaceable(file, changed) || ::rename(tmp.c_str(), file.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmp.c_str());
    error = !changed.empty() ? changed : "cannot write " + file.string() + ": " + errnoText(err);
    return false;
  }
  return true;
}

}  // namespace sky
