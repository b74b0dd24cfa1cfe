// skybus --record and --replay through the real binary: a level the autopilot played comes
// back to the same save, bus pose and log; a damaged or foreign file gives one line and exit 2.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/replay/replay_file.h"
#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {

namespace {

namespace fs = std::filesystem;

void writeAll(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

std::vector<std::string> logLines(const fs::path& dir) {
  std::vector<std::string> v;
  std::istringstream s(readFile(dir / "skybus.log"));
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

std::string printSave(const fs::path& dir) { return runSkybus({"--print-save", "--save-dir", dir.string()}).out; }

// A recorded run and its replay, each in a save folder of its own.
struct RecordedRun {
  TempDir dir;
  fs::path recordSave() const { return dir.path() / "record"; }
  fs::path playSave() const { return dir.path() / "play"; }
  fs::path file() const { return dir.path() / "run.replay"; }
  RunResult record;
  RunResult play;
};

void recordAndReplay(RecordedRun& run, const std::vector<std::string>& options) {
  std::vector<std::string> args = {"--headless", "--save-dir", run.recordSave().string(), "--record", run.file().string()};
  args.insert(args.end(), options.begin(), options.end());
  run.record = runSkybus(args);
  run.play = runSkybus({"--replay", run.file().string(), "--headless", "--save-dir", run.playSave().string()});
}

}  // namespace

// The autopilot plays level 1 (with plain and with flaky, chaotic ads); the replay, which has
// no autopilot deciding anything, reaches the very same end.
class ReplayOfAutopilot : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ReplayOfAutopilot, EndsInTheSameSaveBusPoseAndLog) {
  RecordedRun run;
  std::vector<std::string> options = {"--autopilot", "--level", "1", "--max-seconds", "600"};
  options.insert(options.end(), GetParam().begin(), GetParam().end());
  recordAndReplay(run, options);
  ASSERT_EQ(run.record.exitCode, 0) << run.record.out << run.record.err;
  EXPECT_NE(run.record.out.find("autopilot: level 1: completed"), std::string::npos) << run.record.out;
  EXPECT_EQ(run.play.exitCode, 0) << run.play.out << run.play.err;
  EXPECT_NE(run.play.out.find("replay ended as recorded"), std::string::npos) << run.play.out;

  // The replay compared its end with the recorded one, bus pose floats included.
  replay::Replay r;
  std::string why;
  ASSERT_TRUE(replay::decode(readFile(run.file()), SKYBUS_VERSION, r, why)) << why;
  bool busPose = false;
  for (const auto& line : r.end) busPose |= line.rfind("bus 0x", 0) == 0 || line.rfind("bus -0x", 0) == 0;
  EXPECT_TRUE(busPose) << "the recorded end holds no bus pose";

  const std::string saved = printSave(run.recordSave());
  EXPECT_NE(saved.find("cash=1500"), std::string::npos) << saved;
  EXPECT_EQ(printSave(run.playSave()), saved);

  // The same log, but for each run's own last line about the replay.
  auto recordLog = logLines(run.recordSave());
  auto playLog = logLines(run.playSave());
  ASSERT_FALSE(recordLog.empty());
  ASSERT_FALSE(playLog.empty());
  EXPECT_EQ(recordLog.back().rfind("replay written to ", 0), 0u) << recordLog.back();
  EXPECT_EQ(playLog.back(), "replay ended as recorded");
  recordLog.pop_back();
  playLog.pop_back();
  EXPECT_EQ(playLog, recordLog);
}

INSTANTIATE_TEST_SUITE_P(Ads, ReplayOfAutopilot,
                         ::testing::Values(std::vector<std::string>{},
                                           std::vector<std::string>{"--ads", "flaky", "--ad-chaos", "--seed", "7"}));

// The replay really is played from its frames: a key press left out ends elsewhere (exit 1).
TEST(Replay, ALostKeyPressEndsElsewhere) {
  RecordedRun run;
  recordAndReplay(run, {"--autopilot", "--level", "1", "--max-seconds", "30"});
  ASSERT_EQ(run.record.exitCode, 3) << run.record.out << run.record.err;
  replay::Replay r;
  std::string why;
  ASSERT_TRUE(replay::decode(readFile(run.file()), SKYBUS_VERSION, r, why)) << why;
  bool dropped = false;
  for (auto& f : r.frames) {
    if (!f.input.keys.empty() && !dropped) {
      f.input.keys.clear();
      dropped = true;
    }
  }
  ASSERT_TRUE(dropped) << "the autopilot pressed no key";
  writeAll(run.file(), replay::encode(r));
  const RunResult play =
      runSkybus({"--replay", run.file().string(), "--headless", "--save-dir", (run.dir.path() / "again").string()});
  EXPECT_EQ(play.exitCode, 1) << play.out << play.err;
  EXPECT_NE(play.err.find("replay ended elsewhere"), std::string::npos) << play.err;
}

// An --ads file goes into the replay: it plays the same when the file is gone.
TEST(Replay, KeepsTheAdsFileItWasRecordedWith) {
  RecordedRun run;
  const fs::path ads = run.dir.path() / "ads.json";
  writeAll(ads, R"({"default": {"latency": 0.3}, "fb": {"interstitial": "fail"}})");
  std::vector<std::string> args = {"--headless", "--save-dir", run.recordSave().string(), "--record",
                                   run.file().string(), "--autopilot", "--level", "1", "--max-seconds", "40",
                                   "--ads", ads.string()};
  run.record = runSkybus(args);
  ASSERT_EQ(run.record.exitCode, 3) << run.record.out << run.record.err;
  fs::remove(ads);
  run.play = runSkybus({"--replay", run.file().string(), "--headless", "--save-dir", run.playSave().string()});
  EXPECT_EQ(run.play.exitCode, 0) << run.play.out << run.play.err;
  EXPECT_EQ(printSave(run.playSave()), printSave(run.recordSave()));
}

TEST(Replay, AFolderThatHoldsASaveIsRefused) {
  RecordedRun run;
  recordAndReplay(run, {"--level", "1", "--max-seconds", "0.5"});
  ASSERT_EQ(run.record.exitCode, 3) << run.record.err;
  const std::string before = readFile(run.recordSave() / "prefs.txt");
  const RunResult play = runSkybus({"--replay", run.file().string(), "--headless", "--save-dir", run.recordSave().string()});
  EXPECT_EQ(play.exitCode, 2);
  EXPECT_NE(play.err.find("holds a save already"), std::string::npos) << play.err;
  EXPECT_EQ(readFile(run.recordSave() / "prefs.txt"), before);
}

// One line naming the file and the fault, exit 2, for every kind of bad file.
TEST(Replay, DamagedOrForeignFilesGiveOneLineAndExit2) {
  RecordedRun run;
  recordAndReplay(run, {"--level", "1", "--max-seconds", "0.5"});
  ASSERT_EQ(run.record.exitCode, 3) << run.record.err;
  ASSERT_EQ(run.play.exitCode, 0) << run.play.err;
  const std::string good = readFile(run.file());
  const size_t bodyAt = good.find('\n') + 1;
  std::string otherVersion = good;
  otherVersion.replace(otherVersion.find(SKYBUS_VERSION), std::string(SKYBUS_VERSION).size(), "0.0.1-old");
  std::string flipped = good;
  flipped[bodyAt + 20] ^= 0x01;
  std::string otherFormat = good;
  otherFormat.replace(0, std::string("skybus-replay 1").size(), "skybus-replay 9");
  // Cut inside a line.
  std::string cut = good.substr(0, good.size() / 2);
  if (cut.back() == '\n') cut.pop_back();
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"empty", "", "not a replay"},
      {"foreign", "skybus-prefs 1 0 00000000\n", "not a replay"},
      {"bad header", "skybus-replay one\n", "bad header"},
      {"truncated", cut, "truncated"},
      {"header only", good.substr(0, bodyAt - 1), "truncated"},
      {"other version", otherVersion, "made by skybus 0.0.1-old, this is skybus " SKYBUS_VERSION},
      {"other format", otherFormat, "replay format 9, this game reads format 1"},
      {"bad checksum", flipped, "bad checksum"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = run.dir.path() / "bad.replay";
    writeAll(file, c.text);
    const RunResult r = runSkybus({"--replay", file.string(), "--save-dir", (run.dir.path() / "bad").string()});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "skybus: bad replay " + file.string() + ": " + c.says + "\n");
  }
  const RunResult missing = runSkybus({"--replay", (run.dir.path() / "none.replay").string()});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_NE(missing.err.find("cannot read the file"), std::string::npos) << missing.err;
}

}  // namespace sky::test
