#pragma once
// Tells when the save file was written: the browser keeps the save folder in memory and
// copies it to IndexedDB only when asked, so the page asks after each frame that wrote.
#include <filesystem>
#include <sys/types.h>

namespace sky::web {

class SaveWatch {
 public:
  explicit SaveWatch(std::filesystem::path file);
  // True when the file differs from the last call (or the construction): written, replaced
  // or removed. The store writes a new file and renames it over the old one, so each write
  // shows as a new inode even within one clock tick.
  bool changed();

 private:
  struct Seen {
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    long long mtimeNs = 0;
    bool operator==(const Seen&) const = default;
  };
  Seen look() const;
  std::filesystem::path file_;
  Seen seen_;
};

}  // namespace sky::web
