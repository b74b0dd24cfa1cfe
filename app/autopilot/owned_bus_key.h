#pragma once
// Reads the bus number out of a stored "vehicle" N "lock" key. Stored text is outside input: a
// key that is not of that form, or whose number does not fit, is told apart and never throws.
#include <cstdint>
#include <string_view>

namespace sky::autopilot {

enum class BusKey {
  NotABusKey,  // another key, or not the one spelling "vehicle" N "lock" (no sign, no leading 0)
  Bus,         // bus `bus`
  OutOfRange,  // the digits name a bus number beyond 32 bits
};

struct BusKeyRead {
  BusKey kind = BusKey::NotABusKey;
  int32_t bus = 0;
};

BusKeyRead readBusKey(std::string_view key);

}  // namespace sky::autopilot
