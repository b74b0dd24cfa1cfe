// A scene of a few thousand objects, references and bindings loads well under a second.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "platform/data/scene_loader.h"
#include "tests/platform/data/data_test_types.h"

namespace sky::datatest {
namespace {

namespace fs = std::filesystem;

// Builds both the root names and the references to them, so a reference such as "R1/C#3" matches
// its object by construction.
std::string name(int r) {
  std::string s = "R";
  s += std::to_string(r);
  return s;
}

TEST(SceneLoaderSpeed, ThreeThousandObjectsLoadWellUnderASecond) {
  registerDataTestTypes();
  // The process id keeps two runs at the same time from writing into, or removing, each other's
  // folder.
  const fs::path dir =
      fs::temp_directory_path() / ("skybus_data_speed_" + std::to_string(getpid()));
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "templates");
  for (const char* t : {"Panel.json", "Inner.json"}) {
    fs::copy_file(fixtureAssets() / "templates" / t, dir / "templates" / t,
                  fs::copy_options::overwrite_existing);
  }
  // 250 roots of 10 children with fields, references and bindings, and 100 template instances
  // of 4 objects each: 3,150 objects.
  Json objects = Json::array();
  for (int r = 0; r < 250; ++r) {
    Json root = {{"name", name(r)}, {"children", Json::array()}};
    for (int c = 0; c < 10; ++c) {
      // Root 0 points at R1, which comes later in the file, and root 249 wraps round to R0, so
      // both forward and backward references are resolved. All ten children are named C, and the
      // #c suffix tells them apart.
      const std::string other = name((r + 1) % 250) + "/C#" + std::to_string(c);
      Json probe = {{"type", "DataProbe"},
                    {"fields",
                     {{"count", c},
                      {"v3", {1, 2, 3}},
                      {"target", other},
                      {"list", {other, "R0"}},
                      {"onClick", {{{"target", other}, {"setActive", true}}}}}}};
      root["children"].push_back({{"name", "C"}, {"components", {probe}}});
    }
    objects.push_back(root);
  }
  for (int i = 0; i < 100; ++i) objects.push_back({{"template", "Panel"}});
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader reads it.
  std::ofstream(dir / "scenes" / "big.json") << Json{{"objects", objects}}.dump();

  SceneLoader loader(dir);
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::string err;
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = loader.loadScene("big.json", roots, err);
  const double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // Removed before the first ASSERT, because a failed ASSERT returns from the test and would leave
  // the folder behind.
  fs::remove_all(dir);
  ASSERT_TRUE(ok) << err;
  ASSERT_EQ(roots.size(), 350u);
  EXPECT_EQ(comp<DataProbe>(at(*roots[249], "C#9")).target.get(), &at(*roots[0], "C#9"));
  RecordProperty("load_ms", std::to_string(ms));
  std::printf("3150-object scene loaded in %.1f ms\n", ms);
  EXPECT_LT(ms, 1000.0);
}

}  // namespace
}  // namespace sky::datatest
