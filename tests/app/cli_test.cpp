// The command line: every option declared once gives the parser, the help and the README's
// list; good values land typed in the options, the last one given wins.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "tests/app/readme_block.h"

namespace sky::app {
namespace {

// The indented block under "## Command line", without its indent.
std::string readmeOptionList() {
  // Keeps the lines that begin with four spaces and cuts those four off, so the text can be
  // compared with the help character by character.
  return test::readmeBlock("## Command line", [](const std::string& l) { return l.rfind("    ", 0) == 0; }, 4);
}

TEST(CommandLine, TheReadmeListsTheOptionsAsTheHelpDoes) {
  const std::string readme = readmeOptionList();
  // Checked on its own so that a renamed heading or a lost indent gives this message instead of a
  // long text difference.
  ASSERT_FALSE(readme.empty()) << "no indented block under '## Command line' in README.md";
  EXPECT_EQ(readme, usage()) << "README.md's option list differs from --help: paste the output of "
                                "`skybus --help`, indented by four spaces";
}

TEST(CommandLine, TheHelpNamesEveryOptionOnce) {
  const std::string help = usage();
  // A new option has to be added here by hand; this test doesn't notice one that is absent from
  // the list.
  for (const char* flag : {"--headless", "--frame-dt S", "--fixed-dt S", "--scene N", "--save-dir DIR", "--assets DIR",
                           "--seed N", "--max-seconds S", "--print-save", "--log", "--platform P", "--drive",
                           "--autopilot", "--level N", "--levels A-B", "--vehicle I", "--rounds N", "--ads MODE",
                           "--ad-chaos", "--window WxH", "--fullscreen", "--no-vsync", "--screenshot FILE",
                           "--screenshot-at S", "--bench-frames N", "--bench-from S", "--record FILE", "--replay FILE",
                           "--help, -h", "--version"}) {
    // The line break and two spaces tie the match to the start of a help line, so a mention inside
    // another option's description doesn't count. The closing space stops a flag from matching a
    // longer one that begins with the same letters.
    const std::string line = std::string("\n  ") + flag + " ";
    const size_t at = help.find(line);
    EXPECT_NE(at, std::string::npos) << flag;
    // The second search starts one character after the first hit, so finding anything means the
    // option is listed twice.
    EXPECT_EQ(help.find(line, at + 1), std::string::npos) << flag;
  }
}

TEST(CommandLine, GoodValuesLandTyped) {
  Options o;
  std::string error;
  // Several values sit on the edge of what is accepted: 0.0001 and 0.25 are the two ends of the
  // step range, 15 is the highest level and the seed is the largest 64-bit unsigned number. Both
  // ways of writing a value are used, as the next word and after an equals sign.
  ASSERT_TRUE(parseOptions({"--headless", "--frame-dt", "0.0001", "--fixed-dt=0.25", "--scene", "3", "--seed",
                            "18446744073709551615", "--max-seconds", "2.5", "--platform", "android", "--level", "15",
                            "--vehicle", "2", "--ads", "nofill", "--ad-chaos", "--window", "640x480", "--no-vsync",
                            "--fullscreen", "--screenshot", "a.png", "--screenshot-at", "0", "--bench-frames", "9",
                            "--bench-from", "1.5", "--log", "--save-dir", "s", "--assets", "a"},
                           o, error))
      << error;
  EXPECT_TRUE(o.headless);
  // 0.0001 has no exact binary form, so the float is compared with a tolerance. 2.5 and 1.5 are
  // exact and can be compared directly.
  EXPECT_FLOAT_EQ(o.frameDt, 0.0001f);
  EXPECT_FLOAT_EQ(o.fixedDt, 0.25f);
  EXPECT_EQ(o.scene, 3);
  // Kept apart from the number so that the program can tell a scene that was asked for from the
  // default.
  EXPECT_TRUE(o.sceneGiven);
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.maxSeconds, 2.5);
  EXPECT_EQ(o.platform, PlatformId::Android);
  EXPECT_EQ(o.level, 15);
  EXPECT_EQ(o.vehicle, 2);
  EXPECT_EQ(o.ads, "nofill");
  EXPECT_TRUE(o.adChaos);
  EXPECT_EQ(o.windowWidth, 640);
  EXPECT_EQ(o.windowHeight, 480);
  // The only switch here that clears a flag: vsync is on unless told otherwise.
  EXPECT_FALSE(o.vsync);
  EXPECT_TRUE(o.fullscreen);
  EXPECT_EQ(o.screenshotFile, "a.png");
  EXPECT_EQ(o.screenshotAt, 0.0);
  EXPECT_EQ(o.benchFrames, 9);
  EXPECT_EQ(o.benchFrom, 1.5);
  EXPECT_TRUE(o.logToStderr);
  EXPECT_EQ(o.saveDir, "s");
  EXPECT_EQ(o.assetsDir, "a");
  // Switches that were not on the line stay off.
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.drive);
  EXPECT_FALSE(o.autopilot);
  EXPECT_FALSE(o.printSave);
}

TEST(CommandLine, NothingGivenKeepsTheDefaultsAndTheLastValueGivenWins) {
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions({}, o, error)) << error;
  EXPECT_FALSE(o.sceneGiven);
  // Seed and level have an empty state, so "not given" differs from every number.
  EXPECT_FALSE(o.seed);
  EXPECT_FALSE(o.level);
  EXPECT_EQ(o.rounds, 1);
  EXPECT_EQ(o.ads, "fill");
  EXPECT_TRUE(o.vsync);

  ASSERT_TRUE(parseOptions({"--autopilot", "--levels", "2-4", "--levels", "7", "--scene", "1", "--scene", "2", "-h"}, o, error))
      << error;
  // A single number is a range of one level, so 7 becomes (7, 7) and replaces both ends of the
  // earlier 2-4.
  EXPECT_EQ(o.levels, std::make_pair(7, 7));
  EXPECT_EQ(o.scene, 2);
  EXPECT_TRUE(o.autopilot);
  // Asking for help doesn't make the parse fail or drop the options given before it.
  EXPECT_TRUE(o.help);

  // A new object, because the one above holds a --levels range and --rounds is refused together
  // with --levels.
  Options r;
  ASSERT_TRUE(parseOptions({"--autopilot", "--rounds", "1000", "--version", "--drive", "--print-save"}, r, error)) << error;
  EXPECT_EQ(r.rounds, 1000);
  EXPECT_TRUE(r.version && r.drive && r.printSave);
}

// The exit code and the one line on stderr are the binary's (tests/hardening); here the line
// itself names the option and what it expects.
TEST(CommandLine, ABadValueOrAnUnknownOptionGivesOneLineNamingIt) {
  struct Case {
    std::vector<std::string> args;
    // Pieces that must each appear somewhere in the message; the full wording is left free.
    std::vector<std::string> says;
  };
  // The number rows lie just outside a limit: 0.00009 under 0.0001, 0.2500001 over 0.25, 16 over
  // 15. A word starting with a dash is still read as the value of the option before it, so --level
  // followed by --headless complains about '--headless'. The rows with two options hold values
  // that are good alone and are refused only as a pair.
  const Case cases[] = {
      {{"--frame-dt", "0.00009"}, {"--frame-dt", "'0.00009'", "0.0001 to 0.25"}},
      {{"--fixed-dt", "0.2500001"}, {"--fixed-dt", "0.0001 to 0.25"}},
      {{"--seed", "0x10"}, {"--seed", "'0x10'"}},
      {{"--scene", "-1"}, {"--scene", "'-1'"}},
      {{"--level", "16"}, {"--level", "a level from 1 to 15"}},
      {{"--scene", "x", "--scene", "2"}, {"--scene", "'x'"}},  // a bad value is not hidden by a later good one
      {{"--level"}, {"--level"}},
      {{"--level", "--headless"}, {"--level", "'--headless'"}},
      {{"--fly"}, {"unknown option '--fly'"}},
      {{"--headless", "--", "extra"}, {"unknown option 'extra'"}},
      {{"--levels", "1-2", "--rounds", "2"}, {"--rounds", "--levels"}},
      {{"--replay", "r", "--seed", "3"}, {"'--seed' does not go with --replay"}},
      {{"--replay", "r", "--autopilot"}, {"'--autopilot' does not go with --replay"}},
      {{"--record", "r", "--drive"}, {"'--record' does not go with --drive"}},
      {{"--record", ""}, {"--record", "a file name"}},
  };
  for (const Case& c : cases) {
    // New for every case, so neither values nor a message from the row before can satisfy the
    // checks.
    Options o;
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, o, error)) << c.args[0];
    for (const auto& part : c.says) EXPECT_NE(error.find(part), std::string::npos) << part << " not in: " << error;
    // Not even a closing line break is allowed in the message.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace sky::app
