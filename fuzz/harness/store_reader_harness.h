#pragma once
// Bytes as prefs.txt through the store's reader. A file the reader takes must say the same
// after a write and a read (less the keys whose values are out of range, which it names in one
// line); a file it refuses must be kept aside, untouched, with one line.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness/scratch_dir.h"
#include "platform/store/preference_store.h"
#include "platform/store/prefs_format.h"

namespace sky::fuzz {

class StoreReaderHarness {
 public:
  StoreReaderHarness() : dir_("fuzz-store") {}

  void run(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    prefs::Values decoded;
    std::string reason;
    std::vector<std::string> outOfRange;
    const bool valid = prefs::decode(text, decoded, reason, &outOfRange);
    if (valid) {
      prefs::Values again;
      if (!prefs::decode(prefs::encode(decoded), again, reason) || again != decoded)
        fault("a store that was read does not survive a write and a read");
    } else if (reason.empty()) {
      fault("a refused store gives no reason");
    }

    const fs::path save = dir_.path() / "save";
    fs::remove_all(save);
    fs::create_directories(save);
    writeBytes(save / "prefs.txt", data, size);
    {
      PreferenceStore store(save);
      if (valid) {
        if (store.all() != decoded) fault("the store read differs");
        if (store.problem().empty() != outOfRange.empty() || store.problem().find('\n') != std::string::npos)
          fault("keys out of range are not reported in one line");
      } else {
        if (store.problem().empty() || store.problem().find('\n') != std::string::npos)
          fault("a bad store file is not reported in one line");
        if (fs::exists(save / "prefs.txt") || !fs::exists(save / "prefs.bad-1"))
          fault("a bad store file was not kept aside");
        if (fs::file_size(save / "prefs.bad-1") != size) fault("the kept file was changed");
        if (!store.all().empty()) fault("a bad store file did not start from defaults");
      }
    }
  }

 private:
  ScratchDir dir_;
};

}  // namespace sky::fuzz
