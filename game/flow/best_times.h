#pragma once
// Best times: each completed level keeps the shortest time it took, in hundredths of a second,
// under "besttime" + the level number. A time is only ever lowered. A missing key, or a value
// that no completion can give (zero or below), reads as no best.
#include <cstdint>
#include <optional>
#include <string>

namespace sky {

class PreferenceStore;

namespace BestTimes {
inline constexpr int32_t kLevels = 15;

// "besttime" + the decimal digits of the level number.
std::string key(int32_t level);
// Seconds of play to whole hundredths (rounded), held at the 32-bit range.
int32_t toHundredths(double seconds);
// The stored best of a level, or nothing.
std::optional<int32_t> best(const PreferenceStore& store, int32_t level);
// Stores `hundredths` when the level has no best yet or it is lower; true when it did. Levels
// outside 1..15 and times of zero or below store nothing.
bool record(PreferenceStore& store, int32_t level, int32_t hundredths);
// "m:ss.hh", e.g. 8345 -> "1:23.45".
std::string format(int32_t hundredths);
}  // namespace BestTimes

}  // namespace sky
