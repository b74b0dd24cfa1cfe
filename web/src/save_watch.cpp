/*
 * Compares snapshots of one file's metadata, so a polling caller hears of a difference once.
 */
#include "web/src/save_watch.h"

#include <sys/stat.h>

namespace sky::web {

// look() reads file_, so file_ must stay declared before seen_.
SaveWatch::SaveWatch(std::filesystem::path file) : file_(std::move(file)), seen_(look()) {}

SaveWatch::Seen SaveWatch::look() const {
  struct stat st {};
  // A failed stat counts as an absent file.
  if (::stat(file_.c_str(), &st) != 0) return {};
  return {true, st.st_ino, st.st_size,
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

bool SaveWatch::changed() {
  const Seen now = look();
  if (now == seen_) return false;
  seen_ = now;
  return true;
}

}  // namespace sky::web
