#include "platform/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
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

constexpr std::string_view kRepeatHead = "\xe2\x80\xa6 repeated ";
constexpr std::string_view kRepeatTail = " times";
std::atomic<Log*> gCrashLog{nullptr};
}  // namespace

Log::~Log() {
  Log* self = this;
  gCrashLog.compare_exchange_strong(self, nullptr);
  closeFile();  // also ends a pending repeat and flushes stderr
}

// The count moves only after the bytes are in, so a signal handler sees whole lines only.
void Log::Block::append(std::string_view s) {
  const size_t n = std::min(s.size(), bytes.size() - used);
  std::memcpy(bytes.data() + used, s.data(), n);
  used = used + n;
}

void Log::Block::appendLine(std::string_view s) {
  const size_t at = used;
  const size_t n = std::min(s.size(), bytes.size() - at - 1);
  std::memcpy(bytes.data() + at, s.data(), n);
  bytes[at + n] = '\n';
  used = at + n + 1;
}

// Only write(2): also called from a signal handler.
void Log::Block::writeTo(int fd) {
  const char* p = bytes.data();
  size_t left = used;
  while (left > 0 && fd >= 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // a full disk or a closed descriptor: the block is dropped
    p += n;
    left -= static_cast<size_t>(n);
  }
  used = 0;
}

std::string Log::escape(std::string_view text) {
  // Most lines are short and plain: copied as they are, a short one stays in the string
  // itself instead of costing an allocation.
  const bool plain = text.size() <= kMaxLineBytes &&
                     std::all_of(text.begin(), text.end(), [](char ch) {
                       const auto c = static_cast<unsigned char>(ch);
                       return c >= 0x20 && c != 0x7f && c != '\\';
                     });
  if (plain) return std::string(text);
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
  if (echo_ || file_ != nullptr) {
    if (hasLastOut_ && line == lastOut_) {
      ++repeats_;
    } else {
      endRepeat();
      emit(line);
      lastOut_ = line;
      hasLastOut_ = true;
    }
  }
  ring_.push_back(std::move(line));
  if (ring_.size() > kRingCapacity) ring_.pop_front();
}

void Log::emit(std::string_view line) {
  const size_t n = line.size() + 1;
  if (echo_) {
    if (!echoBlock_.fits(n)) echoBlock_.writeTo(STDERR_FILENO);
    echoBlock_.appendLine(line);
  }
  if (file_ != nullptr) {
    if (fileBytes_ + n > maxBytes_) {
      fileBlock_.writeTo(fileno(file_));
      rotate();
    }
    if (file_ != nullptr) {
      if (!fileBlock_.fits(n)) fileBlock_.writeTo(fileno(file_));
      fileBlock_.appendLine(line);
      fileBytes_ += n;
    }
  }
}

// Closes a run of repeats: one copy is written as it is, more as their count.
void Log::endRepeat() {
  if (repeats_ == 0) return;
  const uint64_t n = repeats_;
  repeats_ = 0;
  if (n == 1) {
    const std::string copy = lastOut_;
    emit(copy);
  } else {
    emit(std::string(kRepeatHead) + std::to_string(n) + std::string(kRepeatTail));
  }
}

void Log::flush() {
  if (file_ != nullptr) fileBlock_.writeTo(fileno(file_));
  echoBlock_.writeTo(STDERR_FILENO);
}

// No allocation and no stdio: runs in a signal handler.
void Log::crashFlush() noexcept {
  const int fd = file_ != nullptr ? fileno(file_) : -1;
  auto put = [&](std::string_view line) {
    const size_t len = line.size() + 1;
    if (echo_) {
      if (!echoBlock_.fits(len)) echoBlock_.writeTo(STDERR_FILENO);
      echoBlock_.appendLine(line);
    }
    if (fd >= 0) {
      if (!fileBlock_.fits(len)) fileBlock_.writeTo(fd);
      fileBlock_.appendLine(line);
    }
  };
  const uint64_t pending = repeats_;
  repeats_ = 0;
  if (pending == 1) {
    put(lastOut_);  // as endRepeat: one copy is written as it is
  } else if (pending > 1) {
    char line[64];
    size_t len = 0;
    std::memcpy(line, kRepeatHead.data(), kRepeatHead.size());
    len += kRepeatHead.size();
    char digits[24];
    size_t d = 0;
    for (uint64_t v = pending; v > 0; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) line[len++] = digits[--d];
    std::memcpy(line + len, kRepeatTail.data(), kRepeatTail.size());
    len += kRepeatTail.size();
    put(std::string_view(line, len));
  }
  fileBlock_.writeTo(fd);
  echoBlock_.writeTo(STDERR_FILENO);
}

void logCrashFlush() noexcept {
  if (Log* log = gCrashLog.load()) log->crashFlush();
}

}  // namespace sky

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build (address and undefined-behaviour checkers together) ends the process
// after a report without a signal: the checkers call these before they print it.
extern "C" void __asan_on_error() { sky::logCrashFlush(); }
extern "C" void __ubsan_on_report() { sky::logCrashFlush(); }
#endif

namespace sky {

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gEarlier[std::size(kFatalSignals)];
std::terminate_handler gEarlierTerminate = nullptr;

void onFatalSignal(int sig, siginfo_t* info, void*) {
  logCrashFlush();
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &gEarlier[i], nullptr);
  }
  // A fault happens again when the handler returns and reaches the earlier handler with its
  // own context; a sent or raised signal has to be sent again.
  if (sig == SIGABRT || info == nullptr || info->si_code <= 0) raise(sig);
}

void onTerminate() {
  logCrashFlush();
  if (gEarlierTerminate != nullptr) gEarlierTerminate();
  std::abort();
}

}  // namespace

void Log::flushOnCrash() {
  gCrashLog.store(this);
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction sa {};
  sa.sa_sigaction = onFatalSignal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < std::size(kFatalSignals); ++i) {
    sigaction(kFatalSignals[i], &sa, &gEarlier[i]);
  }
  gEarlierTerminate = std::set_terminate(onTerminate);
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
  endRepeat();
  flush();
  hasLastOut_ = false;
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
  // After 5000 new lines a full ring holds only the last 4096, so the older 904 are skipped for
  // good.
  const size_t n = static_cast<size_t>(std::min<uint64_t>(fresh, ring_.size()));
  std::vector<std::string> out(ring_.end() - static_cast<std::ptrdiff_t>(n), ring_.end());
  taken_ = total_;
  return out;
}

// Matches whole stored lines, so control characters and backslashes must be passed in escaped
// form.
bool Log::contains(std::string_view line) const {
  return std::find(ring_.begin(), ring_.end(), line) != ring_.end();
}

void Log::clearRecent() {
  ring_.clear();
  taken_ = total_;
}

}  // namespace sky
