/*
 * Strips the fixed words off both ends of a key and converts the digits between them, accepting
 * one spelling per number.
 */
#include "app/autopilot/owned_bus_key.h"

#include <charconv>
#include <system_error>

namespace sky::autopilot {

BusKeyRead readBusKey(std::string_view key) {
  constexpr std::string_view head = "vehicle";
  constexpr std::string_view tail = "lock";
  // The <= keeps at least one character between the words, so digits.front() below is valid.
  if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail)) return {};
  const std::string_view digits = key.substr(head.size(), key.size() - head.size() - tail.size());
  // from_chars would accept a minus sign, so "vehicle-1lock" has to stop here.
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  if (digits.size() > 1 && digits.front() == '0') return {};
  int32_t n = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // 2147483648 is the first number to end here.
  if (ec == std::errc::result_out_of_range) return {BusKey::OutOfRange, 0};
  if (ec != std::errc() || end != digits.data() + digits.size()) return {};
  return {BusKey::Bus, n};
}

}  // namespace sky::autopilot
