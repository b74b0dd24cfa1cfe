#pragma once
// For a test that puts a FIFO where a file should be: an open that waits for a writer would
// hang the test, so after a while the watchdog comes along as that writer, and the test fails
// (`stop()` says it had to) instead of hanging.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace sky::test {

class FifoWatchdog {
 public:
  FifoWatchdog(std::filesystem::path fifo, std::chrono::seconds patience)
      : fifo_(std::move(fifo)), thread_([this, patience] { watch(patience); }) {}
  ~FifoWatchdog() { stop(); }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // Ends the watch; true when the watchdog had to open the FIFO for writing.
  bool stop() {
    done_ = true;
    if (thread_.joinable()) thread_.join();
    return unblocked_;
  }

 private:
  void watch(std::chrono::seconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!done_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (done_) return;
    const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
    unblocked_ = true;
  }

  std::filesystem::path fifo_;
  std::atomic<bool> done_{false};
  std::atomic<bool> unblocked_{false};
  std::thread thread_;
};

}  // namespace sky::test
