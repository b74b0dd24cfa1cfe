#pragma once
// The engine log: plain lines without levels or timestamps. Lines go to a capped, rotated file
// in the save folder, to stderr when asked, and to an in-memory ring that tests and the
// automation driver read. Control characters are escaped so that no text can forge a line.
//
// The ring keeps every line. The file and stderr get them in blocks: lines gather in a buffer
// that flush() writes (the engine flushes at the end of every frame), and that is written too
// on closing, on a fatal signal and on an uncaught exception (see flushOnCrash). There a run
// of one line repeated back to back shows once, followed by "… repeated N times" for the N
// copies left out (a single copy is written as it is).
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  void write(std::string_view text);
  // Writes the gathered block to the file and stderr.
  void flush();
  // From now on a fatal signal (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT) or an uncaught
  // exception writes this log's block, and the count of a pending repeat, before the earlier
  // handler (the default action, or a sanitizer's report) runs. For the app's one log.
  void flushOnCrash();

  // Writes to dir/skybus.log; when the file passes maxBytes it becomes skybus.log.1 (the older
  // one is dropped), so the log never takes more than about twice maxBytes.
  // Returns false (and keeps logging elsewhere) when the file cannot be opened or is not a
  // regular file (a link, a pipe); openProblem() then says why in one line.
  bool openFile(const std::filesystem::path& dir, uint64_t maxBytes = uint64_t{2} * 1024u * 1024u);
  const std::string& openProblem() const { return openProblem_; }
  // The open failed on a link, pipe, folder or device at skybus.log, not on the folder itself.
  bool openFoundForeignFile() const { return foreignFile_; }
  void closeFile();
  void setEcho(bool toStderr) { echo_ = toStderr; }
  bool echo() const { return echo_; }

  // Lines written since the previous call (at most the ring's capacity).
  std::vector<std::string> takeNew();
  // The most recent lines, oldest first (at most the ring's capacity).
  const std::deque<std::string>& recent() const { return ring_; }
  bool contains(std::string_view line) const;
  uint64_t linesWritten() const { return total_; }
  void clearRecent();

  static std::string escape(std::string_view text);
  static constexpr size_t kRingCapacity = 4096;
  static constexpr size_t kMaxLineBytes = 4096;
  static constexpr size_t kBlockBytes = 64 * 1024;

 private:
  // Bytes on their way to one descriptor. The storage never moves, so that a signal handler
  // can write what it holds.
  struct Block {
    std::vector<char> bytes = std::vector<char>(kBlockBytes);
    volatile size_t used = 0;
    bool fits(size_t n) const { return used + n <= bytes.size(); }
    void append(std::string_view s);
    void appendLine(std::string_view s);  // s and a newline; the caller checked fits()
    void writeTo(int fd);
  };
  void rotate();
  void emit(std::string_view line);
  void endRepeat();
  void crashFlush() noexcept;
  friend void logCrashFlush() noexcept;
  std::deque<std::string> ring_;
  uint64_t total_ = 0;
  uint64_t taken_ = 0;
  bool echo_ = false;
  bool foreignFile_ = false;
  std::FILE* file_ = nullptr;
  Block fileBlock_;
  Block echoBlock_;
  std::string lastOut_;       // the last line the file and stderr got
  bool hasLastOut_ = false;
  uint64_t repeats_ = 0;      // copies of lastOut_ left out since
  std::filesystem::path path_;
  std::string openProblem_;
  uint64_t maxBytes_ = 0;
  uint64_t fileBytes_ = 0;
};

}  // namespace sky
