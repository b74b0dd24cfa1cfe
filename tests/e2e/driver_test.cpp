// The automation driver end to end: the real binary on a fixture scene, one command a line in,
// one JSON reply a line out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

using nlohmann::json;
using sky::test::runSkybus;

namespace {

// Runs the real binary on the driver fixture and returns its replies in command order, so reply i
// answers command i, counted from 0. A wrong exit code is recorded and the replies still come
// back; an output line that is not JSON makes json::parse throw, which fails the test.
std::vector<json> drive(const std::string& commands, const std::string& saveDir) {
  auto r = runSkybus({"--headless", "--drive", "--assets", SKYBUS_SOURCE_DIR "/tests/fixtures/driver",
                      "--save-dir", saveDir},
                     commands);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::vector<json> replies;
  for (const auto& l : r.lines()) replies.push_back(json::parse(l));
  return replies;
}

TEST(Driver, AnswersEveryCommandOnAFixtureScene) {
  sky::test::TempDir save;
  // The commands share one process and build on each other: the pref write comes before the read,
  // and load 1 before the look at OtherRoot. A command added or moved shifts the indexes used
  // below.
  const auto r = drive(
      "state\n"
      "get World/Crate\n"
      "get World/Crate#1\n"
      "get HUD/Title\n"
      "get HUD/Bar\n"
      "find Crate\n"
      "find-tag crate\n"
      "with ChowkSignalManager\n"
      "children World\n"
      "field World/Lights ChowkSignalManager greenLightDelay\n"
      "call World/Lights ChowkSignalManager StartSignal\n"
      "ui\n"
      "tap HUD/Covered\n"
      "tap HUD/Open\n"
      "frames 2\n"
      "until HUD/Dialog active 1\n"
      "slider HUD/Lever 0.5\n"
      "key W down\n"
      "axis Vertical 0.5\n"
      "back\n"
      "pref cash 120\n"
      "pref cash\n"
      "seconds 0.5\n"
      "log\n"
      "load 1\n"
      "get OtherRoot\n"
      "get Nowhere\n"
      "bogus\n"
      "frames x\n"
      "quit\n",
      save.path().string());
  ASSERT_EQ(r.size(), 30u);
  // With 30 replies i stops at 26, leaving the last three to the end of the test. Adding 3 to i,
  // not subtracting it from the size, keeps the unsigned arithmetic from wrapping.
  for (size_t i = 0; i + 3 < r.size(); ++i) {
    if (i == 10 || i == 26) continue;  // checked below
    EXPECT_TRUE(r[i]["ok"].get<bool>()) << i << ": " << r[i].dump();
  }
  EXPECT_EQ(r[0]["scene"], 0);
  EXPECT_EQ(r[1]["position"], json::array({1, 2, 3}));
  EXPECT_EQ(r[1]["tag"], "crate");
  // The suffix #1 picks the second World/Crate, which is inactive: get and children still reach
  // it, while find leaves it out.
  EXPECT_EQ(r[2]["active"], false);
  EXPECT_EQ(r[2]["activeInTree"], false);
  EXPECT_EQ(r[3]["text"], "Driver fixture");
  EXPECT_EQ(r[4]["fill"], 0.25);
  EXPECT_EQ(r[5]["paths"], json::array({"World/Crate"}));  // active objects only
  EXPECT_EQ(r[6]["paths"], json::array({"World/Crate"}));
  EXPECT_EQ(r[7]["paths"], json::array({"World/Lights"}));
  EXPECT_EQ(r[8]["paths"], json::array({"World/Crate", "World/Crate#1", "World/Lights"}));
  EXPECT_EQ(r[9]["value"], 1.5);
  EXPECT_FALSE(r[10]["ok"].get<bool>());  // a routine is not a bindable method
  // Only interactables are listed; the covered button is listed but not reachable.
  bool sawOpen = false;
  // The flag makes an absent HUD/Open fail, which the loop alone would not notice.
  for (const auto& item : r[11]["items"]) {
    if (item["path"] == "HUD/Open") {
      sawOpen = true;
      EXPECT_EQ(item["bindings"], json::array({"Dialog.setActive(true)"}));
    }
    if (item["path"] == "HUD/Covered") {
      EXPECT_FALSE(item["reachable"].get<bool>());
    }
  }
  EXPECT_TRUE(sawOpen);
  EXPECT_EQ(r[12]["hit"], "HUD/Overlay");  // the overlay takes the press of what it covers
  EXPECT_EQ(r[13]["hit"], "HUD/Open");
  // The dialog is shown by the binding of HUD/Open, so this wait depends on the tap two commands
  // earlier.
  EXPECT_TRUE(r[15]["met"].get<bool>());
  EXPECT_EQ(r[16]["value"], 0.5);
  EXPECT_EQ(r[21]["value"], 120);
  EXPECT_TRUE(r[21]["exists"].get<bool>());
  EXPECT_EQ(r[24]["scene"], 1);
  EXPECT_EQ(r[25]["name"], "OtherRoot");
  EXPECT_FALSE(r[26]["ok"].get<bool>());
  // A command that fails gets a reply with ok false and the session goes on: quit is still
  // answered.
  EXPECT_FALSE(r[27]["ok"].get<bool>());
  EXPECT_NE(r[27]["error"].get<std::string>().find("bogus"), std::string::npos);
  EXPECT_FALSE(r[28]["ok"].get<bool>());
  EXPECT_TRUE(r[29]["ok"].get<bool>());
}

TEST(Driver, StoreSurvivesTheRunAndPrintSaveListsItSorted) {
  sky::test::TempDir save;
  // zeta is written before alpha, so the output below proves key order and not the order of
  // writing.
  drive("pref zeta 3\npref alpha -7\nframes 1\nquit\n", save.path().string());
  const auto r = runSkybus({"--print-save", "--save-dir", save.path().string()});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "alpha=-7\nzeta=3\n");
}

TEST(Cli, BadFlagsAndValuesSayWhichAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // Unknown flag, text for a number, missing value, unknown choice, negative limit and empty path;
  // the message must name the flag, or for the platform the value given.
  for (const Case& c : {Case{{"--bogus"}, "--bogus"}, Case{{"--frame-dt", "abc"}, "--frame-dt"},
                        Case{{"--scene"}, "--scene"}, Case{{"--platform", "amiga"}, "amiga"},
                        Case{{"--max-seconds", "-1"}, "--max-seconds"},
                        Case{{"--save-dir", ""}, "--save-dir"}}) {
    const auto r = runSkybus(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.mentions;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
}

TEST(Cli, MaxSecondsStopsTheRunWithExitThree) {
  sky::test::TempDir save;
  // Without --drive no quit command ends this run; the time limit does.
  const auto r = runSkybus({"--headless", "--assets", SKYBUS_SOURCE_DIR "/tests/fixtures/driver",
                            "--save-dir", save.path().string(), "--max-seconds", "0.5"});
  EXPECT_EQ(r.exitCode, 3) << r.err;
}

TEST(Cli, BrokenSceneDataGivesOneLineNamingTheFile) {
  sky::test::TempDir save;
  const auto r = runSkybus({"--headless", "--assets", SKYBUS_SOURCE_DIR "/tests/fixtures/broken",
                            "--save-dir", save.path().string()});
  // Broken data ends with 1, bad flags with 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  EXPECT_NE(r.err.find("bad.json"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("Root/Thing"), std::string::npos) << r.err;
}

}  // namespace
