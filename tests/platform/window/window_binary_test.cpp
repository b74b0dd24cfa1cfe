// The skybus binary's own pictures: the autopilot playing on screen with --screenshot and
// --bench-frames, and the driver's `screenshot FILE` from a headless run, which must leave
// the run itself unchanged. GL runs on SDL's offscreen driver, so no display is needed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"
#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::render {
namespace {

class WindowBinary : public ::testing::Test {
 protected:
  sky::test::RunResult run(std::vector<std::string> args, const std::string& input = {}) const {
    args.insert(args.end(), {"--assets", std::string(SKYBUS_SOURCE_DIR) + "/assets", "--save-dir",
                             (save_.path() / "save").string()});
    // The GL driver keeps a few one-time allocations past exit, which the leak checker of the
    // sanitizer build would blame on the game.
    return sky::test::runSkybus(args, input, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
  }
  sky::test::TempDir save_;
};

// How many pixels differ from the first one: a blank or one-colour frame has none.
int variedPixels(const RgbaImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; y += 4) {
    for (int x = 0; x < img.width; x += 4) n += img.at(x, y)[0] != img.at(0, 0)[0] || img.at(x, y)[2] != img.at(0, 0)[2];
  }
  return n;
}

TEST_F(WindowBinary, AutopilotPlaysOnScreenUntilTheScreenshot) {
  const auto file = save_.path() / "flight.png";
  const auto r = run({"--autopilot", "--level", "1", "--window", "320x180", "--screenshot", file.string(),
                      "--screenshot-at", "6"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("autopilot: level 1: started"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("game seconds 6.0"), std::string::npos) << r.out;  // stopped by the screenshot
  RgbaImage img;
  std::string error;
  ASSERT_TRUE(readPng(file, img, error)) << error;
  EXPECT_EQ(img.width, 320);
  EXPECT_EQ(img.height, 180);
  EXPECT_GT(variedPixels(img), 100);
}

TEST_F(WindowBinary, BenchTimesFramesFromTheGivenSecond) {
  const auto r = run({"--autopilot", "--level", "1", "--window", "320x180", "--no-vsync", "--bench-from", "2",
                      "--bench-frames", "30"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("bench: 30 frames at 320x180"), std::string::npos) << r.out;
  // 2 s at 1/60 before timing starts, then the 30 timed frames.
  EXPECT_NE(r.out.find("game seconds 2.5"), std::string::npos) << r.out;
}

// Timed while the autopilot comes down on level 1's first stop: the landing aid's inset view
// is drawn in those frames and the bench still reports.
TEST_F(WindowBinary, BenchRunsWhileParkingWithTheInsetView) {
  const auto r = run({"--autopilot", "--level", "1", "--window", "320x180", "--no-vsync", "--bench-from", "24",
                      "--bench-frames", "60"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t at = r.out.find("bench: 60 frames at 320x180");
  ASSERT_NE(at, std::string::npos) << r.out;
  const size_t with = r.out.find(" with an inset view", at);
  ASSERT_NE(with, std::string::npos) << r.out;
  const size_t count = r.out.rfind(", ", with);
  EXPECT_GT(std::stoi(r.out.substr(count + 2, with - count - 2)), 0) << r.out;
}

TEST_F(WindowBinary, DriverScreenshotLeavesTheHeadlessRunAsItWas) {
  const auto file = save_.path() / "driver.png";
  const std::string tail = "frames 120\nget VehicleManager/bus0\nstate\nquit\n";
  const auto plain = run({"--headless", "--drive", "--level", "1"}, "key Space down\nframes 90\n" + tail);
  const auto shot = run({"--headless", "--drive", "--level", "1"}, "key Space down\nframes 90\nscreenshot " + file.string() +
                                             "\nscreenshot /nonexistent-folder/x.png\nscreenshot\n" + tail);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  ASSERT_EQ(shot.exitCode, 0) << shot.err;
  const auto a = plain.lines(), b = shot.lines();
  ASSERT_EQ(b.size(), a.size() + 3) << shot.out;
  EXPECT_EQ(b[2], "{\"file\":\"" + file.string() + "\",\"ok\":true}");
  EXPECT_NE(b[3].find("\"ok\":false"), std::string::npos);
  EXPECT_NE(b[3].find("/nonexistent-folder/x.png"), std::string::npos) << b[3];
  EXPECT_EQ(b[4], "{\"error\":\"usage: screenshot FILE\",\"ok\":false}");
  // Everything after the pictures, the bus's pose and the clock included, is the same.
  for (size_t i = 2; i < a.size(); ++i) EXPECT_EQ(b[i + 3], a[i]) << "reply " << i;
  RgbaImage img;
  std::string error;
  ASSERT_TRUE(readPng(file, img, error)) << error;
  EXPECT_EQ(img.width, 1280);
  EXPECT_EQ(img.height, 720);
  EXPECT_GT(variedPixels(img), 1000);
}

// A folder, an empty name or a link is refused with "ok": false and leaves nothing beside it.
TEST_F(WindowBinary, DriverScreenshotRefusesWhatIsNotAFileAndCleansUp) {
  const auto dir = save_.path() / "shots";
  std::filesystem::create_directories(dir);
  const auto link = save_.path() / "link.png";
  std::filesystem::create_symlink(save_.path() / "elsewhere.png", link);
  const auto r = run({"--headless", "--drive", "--scene", "0"},
                     "screenshot " + dir.string() + "\nscreenshot \"\"\nscreenshot " + link.string() + "\nquit\n");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = r.lines();
  ASSERT_EQ(lines.size(), 4u) << r.out;
  for (size_t i = 0; i < 3; ++i) EXPECT_NE(lines[i].find("\"ok\":false"), std::string::npos) << lines[i];
  EXPECT_NE(lines[0].find(dir.string() + ": it is not a regular file"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("not a file name"), std::string::npos) << lines[1];
  EXPECT_NE(lines[2].find(link.string() + ": it is not a regular file"), std::string::npos) << lines[2];
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(save_.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.png", "save", "shots"}));
  EXPECT_FALSE(std::filesystem::exists(save_.path() / "elsewhere.png"));
}

}  // namespace
}  // namespace sky::render
