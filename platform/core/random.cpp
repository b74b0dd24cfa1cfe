/*
 * A 64-bit seed is spread over four 32-bit state words, and every draw advances that state through
 * next(). Both range functions and value() build on it, so adding, removing or reordering draws
 * changes all later results for a given seed.
 */
#include "platform/core/random.h"

namespace sky {

namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}
// k must stay within 1 to 31, because a shift by 32 is undefined.
uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::reseed(uint64_t seed) {
  seed_ = seed;
  uint64_t x = seed;
  const uint64_t a = splitmix(x);
  const uint64_t b = splitmix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // From an all-zero state next() would return 0 forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::next() {
  const uint32_t result = rotl(s_[1] * 5, 7) * 9;
  const uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int32_t Random::range(int32_t minInclusive, int32_t maxExclusive) {
  // An empty range returns without using up a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // For range(1, 7) the span is 6, and a draw of 0x80000000 scales to 3, giving 4.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the draw unbiased enough for game use and avoids a modulo.
  const uint64_t r = (static_cast<uint64_t>(next()) * span) >> 32;
  return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(r));
}

// Only the top 24 bits are used, which a float holds exactly, so the result cannot round up to 1.
float Random::value() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace sky
