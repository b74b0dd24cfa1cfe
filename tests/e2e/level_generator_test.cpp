// The committed level scene and stop templates are what make_level writes from the committed
// bus templates and sounds: running it again changes no byte.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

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
    EXPECT_EQ(readFile(tmp.path() / f), readFile(assets / f)) << f << " is stale: run make_level";
  }
}

namespace {

// The objects with this tag, and the ground their box colliders cover.
struct Tagged {
  int count = 0;
  double footprint = 0.0;
};
void collectTagged(const nlohmann::json& j, const std::string& tag, Tagged& out) {
  if (j.is_array()) {
    for (const auto& v : j) collectTagged(v, tag, out);
    return;
  }
  if (!j.is_object()) return;
  if (j.value("tag", std::string()) == tag) {
    ++out.count;
    for (const auto& c : j.value("components", nlohmann::json::array())) {
      if (c.value("type", std::string()) == "BoxCollider") {
        const auto& size = c.at("fields").at("size");
        out.footprint += size.at(0).get<double>() * size.at(2).get<double>();
      }
    }
  }
  for (const auto& v : j) collectTagged(v, tag, out);
}
Tagged tagged(const std::filesystem::path& scene, const std::string& tag) {
  Tagged t;
  collectTagged(nlohmann::json::parse(readFile(scene)), tag, t);
  return t;
}

}  // namespace

// The benchmarks' bigger cities: the level with so many times its cars on the same loops and
// each building split into parts on the same ground; the committed files stay as they are.
TEST(LevelGenerator, ScaledLevelsForTheBenchmarks) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  const std::string committed = readFile(assets / "scenes" / "level.json");
  TempDir tmp;
  const fs::path out = tmp.path() / "scaled.json";
  const std::string tool = std::string(SKYBUS_MAKE_LEVEL) + " '" + assets.string() + "' ";
  ASSERT_EQ(std::system((tool + "--cars 4 --buildings 9 --scene '" + out.string() + "' > /dev/null 2>&1").c_str()), 0);

  const Tagged plainCars = tagged(assets / "scenes" / "level.json", "trafic");
  const Tagged plainBuildings = tagged(assets / "scenes" / "level.json", "building");
  ASSERT_GT(plainCars.count, 0);
  EXPECT_EQ(tagged(out, "trafic").count, 4 * plainCars.count);
  const Tagged buildings = tagged(out, "building");
  EXPECT_EQ(buildings.count, 9 * plainBuildings.count);
  // Sizes are written to the millimetre, so the parts add up to the whole within that.
  EXPECT_NEAR(buildings.footprint, plainBuildings.footprint, 1e-3 * plainBuildings.footprint);

  // Values it cannot build: one line naming the option, nothing written.
  for (const char* bad : {"--cars 0", "--cars 65", "--cars x", "--buildings 3", "--buildings", "--size 2"}) {
    SCOPED_TRACE(bad);
    const fs::path err = tmp.path() / "err.txt";
    const std::string cmd = tool + bad + " --scene '" + out.string() + ".bad' > /dev/null 2> '" + err.string() + "'";
    EXPECT_NE(std::system(cmd.c_str()), 0);
    EXPECT_FALSE(fs::exists(out.string() + ".bad"));
    const std::string said = readFile(err);
    EXPECT_NE(said.find("make_level: "), std::string::npos) << said;
  }
  EXPECT_EQ(readFile(assets / "scenes" / "level.json"), committed);
}

namespace {
struct CarStart {
  double x, z, hx, hz;
};
void collectCars(const nlohmann::json& j, std::vector<CarStart>& out) {
  if (j.is_array()) {
    for (const auto& v : j) collectCars(v, out);
    return;
  }
  if (!j.is_object()) return;
  if (j.value("tag", std::string()) == "trafic") {
    const auto& p = j.at("position");
    const double yaw = j.at("rotation").at(1).get<double>() * 3.14159265358979 / 180.0;
    out.push_back({p.at(0).get<double>(), p.at(2).get<double>(), std::sin(yaw), std::cos(yaw)});
  }
  for (const auto& v : j) collectCars(v, out);
}
// Metres from x to the nearest street's middle line (the lines run every 60 m).
double offStreetLine(double x) { return std::fabs(x - 60.0 * std::round(x / 60.0)); }
}  // namespace

// Many cars in a city of the same streets must still be able to drive: each starts on a
// street, and none with another car of its own heading in the strip in front of it that
// makes a car wait (7.5 m ahead, 3.2 m to either side), which would queue a ring shut.
TEST(LevelGenerator, ScaledTrafficStartsOnTheStreetsWithRoomAhead) {
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(SKYBUS_SOURCE_DIR) / "assets";
  TempDir tmp;
  for (int multiple : {1, 4, 16}) {
    SCOPED_TRACE(multiple);
    const fs::path out = tmp.path() / ("cars" + std::to_string(multiple) + ".json");
    const std::string cmd = std::string(SKYBUS_MAKE_LEVEL) + " '" + assets.string() + "' --cars " +
                            std::to_string(multiple) + " --scene '" + out.string() + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::vector<CarStart> cars;
    collectCars(nlohmann::json::parse(readFile(out)), cars);
    ASSERT_EQ(cars.size(), static_cast<size_t>(tagged(assets / "scenes" / "level.json", "trafic").count * multiple));
    for (size_t a = 0; a < cars.size(); ++a) {
      const CarStart& c = cars[a];
      // Half a street is 11 m; a car is 2 m wide.
      EXPECT_TRUE(std::min(offStreetLine(c.x), offStreetLine(c.z)) <= 10.0) << "car " << a << " off the streets";
      for (size_t b = 0; b < cars.size(); ++b) {
        const CarStart& o = cars[b];
        if (a == b || c.hx * o.hx + c.hz * o.hz < 0.99) continue;
        const double relx = o.x - c.x, relz = o.z - c.z;
        const double along = relx * c.hx + relz * c.hz, side = std::fabs(relx * c.hz - relz * c.hx);
        EXPECT_FALSE(along > 0.0 && along <= 7.5 && side < 3.2) << "car " << b << " right in front of car " << a;
      }
    }
  }
}

}  // namespace sky::test
