/*
 * Converts, stores and formats level times as whole hundredths of a second. Writing goes through
 * record, which reads the old value with best, so both share one key and one idea of what counts
 * as no time.
 */
#include "game/flow/best_times.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/store/preference_store.h"

namespace sky {

std::string BestTimes::key(int32_t level) { return "besttime" + std::to_string(level); }

int32_t BestTimes::toHundredths(double seconds) {
  const double h = std::round(seconds * 100.0);
  // Negated so that NaN, which fails every comparison, also lands here; 0.004 s rounds to 0 too,
  // and record then refuses it.
  if (!(h > 0.0)) return 0;  // NaN too
  // Tested before the cast, since converting an out-of-range double to an integer is undefined.
  if (h >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(h);
}

std::optional<int32_t> BestTimes::best(const PreferenceStore& store, int32_t level) {
  const std::string k = key(level);
  if (!store.hasKey(k)) return std::nullopt;
  const int32_t v = store.getInt(k);
  if (v <= 0) return std::nullopt;
  return v;
}

bool BestTimes::record(PreferenceStore& store, int32_t level, int32_t hundredths) {
  if (level < 1 || level > kLevels || hundredths <= 0) return false;
  const std::optional<int32_t> old = best(store, level);
  // An equal time is not a new best, so the caller gets false.
  if (old && *old <= hundredths) return false;
  store.setInt(key(level), hundredths);
  return true;
}

std::string BestTimes::format(int32_t hundredths) {
  const int64_t h = hundredths < 0 ? 0 : hundredths;
  char text[32];
  // 65009 gives 10 minutes, 650 % 60 = 50 seconds and 9 hundredths: "10:50.09".
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", static_cast<long long>(h / 6000),
                static_cast<long long>(h / 100 % 60), static_cast<long long>(h % 100));
  return text;
}

}  // namespace sky
