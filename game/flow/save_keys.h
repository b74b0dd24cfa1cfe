#pragma once
// The saved progress: every key of the preference store in one place, and the cash arithmetic.
#include <cstdint>
#include <string>
#include <string_view>

namespace sky {

class PreferenceStore;

namespace SaveKeys {
inline constexpr std::string_view LevelNo = "levelno";              // level to play, 1..15
inline constexpr std::string_view UnlockLevelNo = "unlocklevelno";  // highest unlocked level
inline constexpr std::string_view Vehicle = "vehicle";              // chosen bus, from 0
inline constexpr std::string_view Cash = "cash";                    // cash balance
inline constexpr std::string_view GdprPolicy = "GDPRPolicy";        // -1 not asked, 1 yes, 0 no

// "vehicle" + the decimal digits of N + "lock": 1 when bus N is owned.
std::string vehicleLock(int32_t n);

// Reading a stored key back as a "vehicle" N "lock" key. Stored text is outside input: a key
// not of that form, or whose number does not fit, is told apart and never throws.
enum class BusKey {
  NotABusKey,  // another key, or not the one spelling vehicleLock writes (no sign, no leading 0)
  Bus,         // bus `bus`
  OutOfRange,  // the digits name a bus number beyond 32 bits
};
struct BusKeyRead {
  BusKey kind = BusKey::NotABusKey;
  int32_t bus = 0;
};
BusKeyRead readVehicleLock(std::string_view key);
}  // namespace SaveKeys

// balance + delta, held at the 32-bit range instead of wrapping round.
int32_t cashAfter(int32_t balance, int32_t delta);
// Adds delta (a fee earned, or minus a price) to the stored "cash"; returns the new balance.
int32_t addCash(PreferenceStore& store, int32_t delta);

}  // namespace sky
