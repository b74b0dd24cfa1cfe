/*
 * Each text becomes one escaped line that goes to stderr and the file, when those are on, and then
 * to an in-memory ring. Losing the file stops neither of the others. Two running counters, lines
 * written and lines taken, let a reader collect what is new without removing it from the ring.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <system_error>

namespace sky {

Log::~Log() { closeFile(); }

std::string Log::escape(std::string_view text) {
  std::string out;
  out.reserve(std::min(text.size(), kMaxLineBytes) + 8);
  static const char* hex = "0123456789abcdef";
  for (char ch : text) {
    // Tested before each character, so an escape is never split; the result can reach 4102 bytes,
    // a last four-byte escape plus the dots.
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
    // rotate() leaves file_ null when it cannot reopen the file, hence the second test.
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
  file_ = std::fopen(path_.c_str(), "ab");
  if (file_ == nullptr) return false;
  const auto size = std::filesystem::file_size(path_, ec);
  fileBytes_ = ec ? 0 : size;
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
  file_ = std::fopen(path_.c_str(), "wb");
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
