#include <gtest/gtest.h>

#include "app/autopilot/owned_bus_key.h"

namespace sky::autopilot {
namespace {

TEST(OwnedBusKey, ReadsTheOneSpellingAndNeverThrows) {
  struct Case {
    const char* key;
    BusKey kind;
    int32_t bus;
  };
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
    const BusKeyRead r = readBusKey(c.key);
    EXPECT_EQ(r.kind, c.kind) << c.key;
    EXPECT_EQ(r.bus, c.bus) << c.key;
  }
}

}  // namespace
}  // namespace sky::autopilot
