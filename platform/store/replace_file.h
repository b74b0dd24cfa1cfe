#pragma once
// Writing a file whole so that a reader never sees half of it: the bytes go to a temp file of
// a unique name beside the target, created with O_EXCL (no link or old file is ever written
// through), and the temp is renamed over the target. Used for screenshots, reference images and replays.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sky {

// Refuses a target that exists but is not a regular file (a folder, a device, a pipe, a link),
// and an empty name. On every failure the temp is removed, the target is left as it was and
// `error` holds one line naming the target.
bool replaceFile(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, std::string& error);

}  // namespace sky
