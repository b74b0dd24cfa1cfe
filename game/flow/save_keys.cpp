/*
 * Writes and parses the per-bus ownership keys and does the saturating cash sums. readVehicleLock
 * accepts exactly the spelling vehicleLock produces, so a key and its bus number map one to one.
 */
#include "game/flow/save_keys.h"

#include <charconv>
#include <system_error>

#include "platform/core/math.h"
#include "platform/store/preference_store.h"

namespace sky {

namespace {
constexpr std::string_view kLockTail = "lock";
}

std::string SaveKeys::vehicleLock(int32_t n) {
  std::string key(Vehicle);
  key += std::to_string(n);
  key += kLockTail;
  return key;
}

SaveKeys::BusKeyRead SaveKeys::readVehicleLock(std::string_view key) {
  const std::string_view head = Vehicle;
  // The size test demands at least one digit and keeps head and tail from overlapping:
  // "vehiclelock" has 11 characters, 7 + 4, and is refused, while "vehicle0lock" has 12 and goes
  // on.
  if (key.size() <= head.size() + kLockTail.size() || !key.starts_with(head) || !key.ends_with(kLockTail)) return {};
  const std::string_view digits = key.substr(head.size(), key.size() - head.size() - kLockTail.size());
  // Needed because from_chars would accept a minus sign.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  // "vehicle07lock" is refused, as bus 7 is written "vehicle7lock"; a lone 0 stays valid.
  if (digits.size() > 1 && digits.front() == '0') return {};
  int32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (ec == std::errc::result_out_of_range) return {BusKey::OutOfRange, 0};
  if (ec != std::errc() || end != digits.data() + digits.size()) return {};
  return {BusKey::Bus, n};
}

int32_t cashAfter(int32_t balance, int32_t delta) { return math::addSaturated(balance, delta); }

int32_t addCash(PreferenceStore& store, int32_t delta) {
  const int32_t balance = cashAfter(store.getInt(SaveKeys::Cash), delta);
  store.setInt(SaveKeys::Cash, balance);
  return balance;
}

}  // namespace sky
