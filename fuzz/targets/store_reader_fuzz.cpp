// libFuzzer entry for the store reader harness (fuzz/harness/store_reader_harness.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/harness/store_reader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sky::fuzz::StoreReaderHarness harness;
  harness.run(data, size);
  return 0;
}
