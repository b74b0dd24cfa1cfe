// libFuzzer entry for the applovin harness (fuzz/harness/applovin_harness.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/harness/applovin_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sky::fuzz::AppLovinHarness harness;
  harness.run(data, size);
  return 0;
}
