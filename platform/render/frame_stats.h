#pragma once
// Frame-time figures for --bench-frames.
#include <cstddef>
#include <vector>

namespace sky::render {

struct FrameStats {
  size_t frames = 0;
  double meanMs = 0.0;
  double p95Ms = 0.0;  // nearest rank: 95 % of frames took at most this long
  double maxMs = 0.0;
};

FrameStats summarizeFrameTimes(std::vector<double> milliseconds);

}  // namespace sky::render
