// Every seed and every input that once crashed a fuzz target, run through the same harness as
// the fuzzer (fuzz/harness) in the normal suite. A harness that finds a fault aborts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fuzz/harness/applovin_harness.h"
#include "fuzz/harness/driver_harness.h"
#include "fuzz/harness/scene_loader_harness.h"
#include "fuzz/harness/store_reader_harness.h"
#include "tests/e2e/run_skybus.h"

namespace {

namespace fs = std::filesystem;

// The seeds and the regressions of one target.
std::vector<fs::path> inputsOf(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* kind : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(SKYBUS_SOURCE_DIR) / "fuzz" / kind / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.is_regular_file()) files.push_back(e.path());
    }
  }
  return files;
}

template <class Harness>
size_t replay(const std::string& target) {
  Harness harness;
  const auto files = inputsOf(target);
  for (const auto& f : files) {
    SCOPED_TRACE(f.string());
    const std::string bytes = sky::test::readFile(f);
    harness.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
  return files.size();
}

TEST(FuzzReplay, SceneLoader) { EXPECT_GT(replay<sky::fuzz::SceneLoaderHarness>("scene_loader"), 10u); }
TEST(FuzzReplay, StoreReader) { EXPECT_GT(replay<sky::fuzz::StoreReaderHarness>("store_reader"), 3u); }
TEST(FuzzReplay, Driver) { EXPECT_GT(replay<sky::fuzz::DriverHarness>("driver"), 3u); }
TEST(FuzzReplay, AppLovin) { EXPECT_GT(replay<sky::fuzz::AppLovinHarness>("applovin"), 5u); }

// The harness's own filter keeps runs short without hiding the parser from the fuzzer.
TEST(FuzzReplay, DriverHarnessKeepsOnlyShortClockCommands) {
  using sky::fuzz::cheapCommand;
  EXPECT_TRUE(cheapCommand("frames 3"));
  EXPECT_FALSE(cheapCommand("frames 4"));
  EXPECT_TRUE(cheapCommand("frames x"));  // the driver refuses it: worth feeding
  EXPECT_FALSE(cheapCommand("seconds 1e6"));
  EXPECT_FALSE(cheapCommand("seconds nan"));
  EXPECT_TRUE(cheapCommand("seconds 0.05"));
  EXPECT_FALSE(cheapCommand("until HUD/Dialog active"));  // waits 60 s by default
  EXPECT_TRUE(cheapCommand("until HUD/Dialog active 0.1"));
  EXPECT_TRUE(cheapCommand("get World/Crate"));
}

}  // namespace
