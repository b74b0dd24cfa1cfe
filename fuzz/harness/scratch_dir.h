#pragma once
// A private folder under the system temp dir for one harness, removed when it goes.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace sky::fuzz {

class ScratchDir {
 public:
  explicit ScratchDir(std::string_view what) {
    // In memory where there is /dev/shm: the store syncs every write, and on a disk that is
    // most of a run's time.
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    path_ = base / ("skybus-" + std::string(what) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeBytes(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A harness's own check failed: abort so the fuzzer (or the test) sees it as a crash.
[[noreturn]] inline void fault(const char* what) {
  std::fprintf(stderr, "harness check failed: %s\n", what);
  std::abort();
}

}  // namespace sky::fuzz
