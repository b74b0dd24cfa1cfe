#pragma once
// The process's peak resident memory, as the kernel counts it (VmHWM in /proc/self/status).
#include <cstdint>
#include <optional>

namespace sky::autopilot {

// In kB; empty where the figure cannot be read (no /proc).
std::optional<int64_t> peakMemoryKb();

}  // namespace sky::autopilot
