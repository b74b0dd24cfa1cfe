// libFuzzer entry for the scene loader harness (fuzz/harness/scene_loader_harness.h).
#include <cstddef>
#include <cstdint>

#include "fuzz/harness/scene_loader_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static sky::fuzz::SceneLoaderHarness harness;
  harness.run(data, size);
  return 0;
}
