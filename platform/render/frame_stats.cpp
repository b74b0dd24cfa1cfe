/*
 * Reduces a list of frame times to count, mean, 95th percentile and maximum; an empty list gives
 * zeros.
 */
#include "platform/render/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace sky::render {

FrameStats summarizeFrameTimes(std::vector<double> ms) {
  FrameStats s;
  s.frames = ms.size();
  if (ms.empty()) return s;
  std::sort(ms.begin(), ms.end());
  s.meanMs = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  // For 50 frames, 47.5 rounds up to rank 48, which is index 47.
  const auto rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(ms.size())));
  s.p95Ms = ms[std::clamp<size_t>(rank, 1, ms.size()) - 1];
  s.maxMs = ms.back();
  return s;
}

}  // namespace sky::render
