// The committed level scene and stop templates are what make_level writes from the committed
// bus templates and sounds: running it again changes no byte.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e/run_skybus.h"
#include "tests/store/temp_dir.h"

namespace sky::test {

TEST(LevelGenerator, CommittedOutputIsUpToDate) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  TempDir tmp;
  fs::create_directories(tmp.path() / "templates");
  for (const auto& e : fs::directory_iterator(assets / "templates")) {
    if (e.path().filename().string().rfind("bus", 0) == 0) {
      fs::copy_file(e.path(), tmp.path() / "templates" / e.path().filename());
    }
  }
  fs::copy(assets / "sound", tmp.path() / "sound", fs::copy_options::recursive);
  const std::string cmd = std::string(SKYBUS_MAKE_LEVEL) + " '" + tmp.path().string() + "' > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  for (const char* f : {"scenes/level.json", "templates/stop.json", "templates/dropoff.json"}) {
    EXPECT_EQ(readAll(tmp.path() / f), readAll(assets / f)) << f << " is stale: run make_level";
  }
}

}  // namespace sky::test
