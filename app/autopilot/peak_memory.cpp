/*
 * Scans the process status text line by line and parses the first number on the matching line; a
 * failed open simply yields no lines, so the result is empty.
 */
#include "app/autopilot/peak_memory.h"

#include <charconv>
#include <fstream>
#include <string>

namespace sky::autopilot {

std::optional<int64_t> peakMemoryKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) != 0) continue;
    const size_t at = line.find_first_of("0123456789");
    if (at == std::string::npos) return std::nullopt;
    int64_t kb = 0;
    // Parsing stops at the first non-digit, so "VmHWM:  5120 kB" gives 5120 and the unit stays
    // unread.
    const auto [p, ec] = std::from_chars(line.data() + at, line.data() + line.size(), kb);
    if (ec != std::errc{}) return std::nullopt;
    return kb;
  }
  return std::nullopt;
}

}  // namespace sky::autopilot
