#pragma once
// Seeded pseudo-random numbers (xoshiro128**): the same seed gives the same sequence on every
// machine, which keeps headless runs reproducible.
#include <cstdint>

namespace sky {

// A small fixed hash of 32 bits to 32 (so what is made from a seed, a city's windows say, is
// the same on every run and machine).
constexpr uint32_t mixBits(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  uint32_t next();
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive for an empty range.
  int32_t range(int32_t minInclusive, int32_t maxExclusive);
  // Uniform float in [minInclusive, maxInclusive].
  float range(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1).
  float value();

 private:
  uint32_t s_[4] = {};
  uint64_t seed_ = 1;
};

}  // namespace sky
