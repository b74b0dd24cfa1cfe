/*
 * Holds the reader of vehicle lock keys against a table of spellings, then against the writer of
 * the same keys, so that the two cannot drift apart. A read gives a kind and a bus number, and the
 * number is 0 whenever the kind is not Bus.
 */
#include <gtest/gtest.h>

#include "game/flow/save_keys.h"

namespace sky::SaveKeys {
namespace {

TEST(VehicleLockKey, ReadsTheOneSpellingAndNeverThrows) {
  struct Case {
    const char* key;
    BusKey kind;
    int32_t bus;
  };
  // 2147483647 is the largest int32_t, so one more is still a well-formed key but OutOfRange; the
  // longer digit runs overflow 32 and 64 bits.
  const Case cases[] = {
      {"vehicle0lock", BusKey::Bus, 0},
      {"vehicle10lock", BusKey::Bus, 10},
      {"vehicle2147483647lock", BusKey::Bus, 2147483647},
      {"vehicle2147483648lock", BusKey::OutOfRange, 0},
      {"vehicle99999999999lock", BusKey::OutOfRange, 0},
      {"vehicle999999999999999999999999999999lock", BusKey::OutOfRange, 0},
      {"vehicle010lock", BusKey::NotABusKey, 0},  // a leading zero is another key
      {"vehicle-1lock", BusKey::NotABusKey, 0},
      {"vehicle+1lock", BusKey::NotABusKey, 0},
      {"vehicle 1lock", BusKey::NotABusKey, 0},
      {"vehiclelock", BusKey::NotABusKey, 0},
      {"vehicle1lockx", BusKey::NotABusKey, 0},
      {"vehicle", BusKey::NotABusKey, 0},
      {"cash", BusKey::NotABusKey, 0},
      {"", BusKey::NotABusKey, 0},
  };
  for (const Case& c : cases) {
    const BusKeyRead r = readVehicleLock(c.key);
    EXPECT_EQ(r.kind, c.kind) << c.key;
    EXPECT_EQ(r.bus, c.bus) << c.key;
  }
}

TEST(VehicleLockKey, ReadsBackWhatTheGameWrites) {
  for (const int32_t n : {0, 7, 15, 2147483647}) {
    const BusKeyRead r = readVehicleLock(vehicleLock(n));
    EXPECT_EQ(r.kind, BusKey::Bus) << n;
    EXPECT_EQ(r.bus, n);
  }
}

}  // namespace
}  // namespace sky::SaveKeys
