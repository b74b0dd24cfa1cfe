// libFuzzer entry for the driver harness (fuzz/harness/driver_harness.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/harness/driver_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sky::fuzz::DriverHarness harness;
  harness.run(data, size);
  return 0;
}
