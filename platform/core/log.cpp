#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

namespace sky {

namespace {

// Opens the log for appending only when it is a regular file of its own: no link is followed
// and a pipe or device never blocks the start-up. nullptr with the reason otherwise; `foreign`
// tells that something other than a file of ours sits at the path.
std::FILE* openRegularForAppend(const std::filesystem::path& path, std::string& why, bool& foreign) {
  foreign = false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0644);
  if (fd < 0) {
    const int err = errno;
    foreign = err == ELOOP || err == ENXIO || err == EISDIR;
    if (err == ELOOP) {
      why = "log file " + path.string() + " is a link; the log is not kept on disk";
    } else if (err == ENXIO || err == EISDIR) {
      why = "log file " + path.string() + " is not a regular file; the log is not kept on disk";
    } else {
      why = "cannot open the log file " + path.string() + " (" + std::strerror(err) +
            "); the log is not kept on disk";
    }
    return nullptr;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    foreign = true;
    why = "log file " + path.string() + " is not a regular file; the log is not kept on disk";
    return nullptr;
  }
  // Writes to a regular file block as they always do.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  std::FILE* f = ::fdopen(fd, "ab");
  if (f == nullptr) {
    ::close(fd);
    why = "cannot open the log file " + path.string();
  }
  return f;
}

}  // namespace

Log::~Log() { closeFile(); }

std::string Log::escape(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kMaxLineBytes) + 8);
  static const char* hex = "0123456789abcdef";
  for (char ch : text) {
    if (out.size() >= kMaxLineBytes) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out;
}

void Log::write(std::string_view text) {
  std::string line = escape(text);
  ++total_;
  if (echo_) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (file_ != nullptr) {
    if (fileBytes_ + line.size() + 1 > maxBytes_) rotate();
    if (file_ != nullptr) {
      std::fwrite(line.data(), 1, line.size(), file_);
      std::fputc('\n', file_);
      std::fflush(file_);
      fileBytes_ += line.size() + 1;
    }
  }
  ring_.push_back(std::move(line));
  if (ring_.size() > kRingCapacity) ring_.pop_front();
}

bool Log::openFile(const std::filesystem::path& dir, uint64_t maxBytes) {
  closeFile();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  path_ = dir / "skybus.log";
  maxBytes_ = std::max<uint64_t>(maxBytes, 1024);
  openProblem_.clear();
  file_ = openRegularForAppend(path_, openProblem_, foreignFile_);
  if (file_ == nullptr) return false;
  struct stat st {};
  fileBytes_ = ::fstat(::fileno(file_), &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  return true;
}

void Log::closeFile() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void Log::rotate() {
  if (file_ == nullptr) return;
  std::fclose(file_);
  std::error_code ec;
  auto older = path_;
  older += ".1";
  std::filesystem::rename(path_, older, ec);
  // Starts empty even when the rename failed, so the file stays capped.
  file_ = openRegularForAppend(path_, openProblem_, foreignFile_);
  if (file_ != nullptr && ::ftruncate(::fileno(file_), 0) != 0) {
    std::fclose(file_);
    file_ = nullptr;
  }
  fileBytes_ = 0;
}

std::vector<std::string> Log::takeNew() {
  const uint64_t fresh = total_ - taken_;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(fresh, ring_.size()));
  std::vector<std::string> out(ring_.end() - static_cast<std::ptrdiff_t>(n), ring_.end());
  taken_ = total_;
  return out;
}

bool Log::contains(std::string_view line) const {
  return std::find(ring_.begin(), ring_.end(), line) != ring_.end();
}

void Log::clearRecent() {
  ring_.clear();
  taken_ = total_;
}

}  // namespace sky
