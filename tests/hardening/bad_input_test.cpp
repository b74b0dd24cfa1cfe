// Bad input wherever a person or a file can reach the real binary: command-line values, scene
// files, the save file, the log. Each gives one clear line on stderr and the right exit code,
// never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/run_skybus.h"
#include "tests/platform/store/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using sky::test::RunResult;

// Each Case is one run of the binary held as data. The builder functions fill lists of them, and
// the single test at the end walks the joined list: it writes the files, expands "{dir}", starts
// the binary, then checks the exit code, the one stderr line and any extra check. A new kind of
// bad input therefore needs only a new entry, as long as one line on stderr is the right answer to
// it.
struct Case {
  std::string name;
  std::vector<std::string> args;  // "{dir}" stands for the case's own folder
  int exitCode;
  std::vector<std::string> says;  // the one stderr line holds each of these
  std::vector<std::pair<std::string, std::string>> files;  // written below {dir} first
  // Runs last, while the case's folder still exists, for checks on what the run left on disk. Left
  // empty where the exit code and the line say enough.
  std::function<void(const fs::path& dir, const RunResult& r)> also;
};

// getline gives no extra entry for the final line break, so "a\n" counts as one line and empty
// output as none. A blank line in between does count, and would fail the one-line check.
std::vector<std::string> stderrLines(const RunResult& r) {
  std::vector<std::string> v;
  std::istringstream s(r.err);
  for (std::string l; std::getline(s, l);) v.push_back(l);
  return v;
}

// --- command-line values: exit 2, one line naming the flag ---------------------------------

std::vector<Case> flagCases() {
  // Many values sit just past a limit or just outside the syntax: 18446744073709551616 is 2^64,
  // one more than 64 unsigned bits hold, and 2147483648 and -2147483649 are each one step outside
  // a 32-bit int. " 0.02", "Desktop " and "LOW" must be refused as well, so neither trimming
  // spaces nor folding case is allowed.
  const std::vector<std::pair<std::string, std::vector<std::string>>> bad = {
      {"--frame-dt", {"0", "-0.1", "2", "abc", "nan", "inf", "1e-400x", "4.9e-324", "9e-5", "0.5", "0.2500001"}},
      {"--fixed-dt", {"0", "1.5", "", " 0.02", "1e-50", "1e-9", "0.26"}},
      {"--scene", {"-1", "x", "1.0", "99", "99999999999999999999"}},
      {"--save-dir", {""}},
      {"--assets", {"", "/nonexistent/skybus-assets"}},
      {"--seed", {"-5", "1.5", "18446744073709551616", "0x10"}},
      {"--max-seconds", {"0", "-1", "x", "inf"}},
      {"--platform", {"wii", "", "Desktop "}},
      {"--level", {"0", "16", "x", "-2147483649"}},
      {"--levels", {"3-2", "0-5", "1-16", "a-b", "1-", "-", "1-2-3"}},
      {"--vehicle", {"-1", "x", "2147483648"}},
      {"--rounds", {"0", "-1", "x", "1001", "2.5"}},
      {"--window", {"10x10", "1280", "axb", "99999x720", "1280x720x2", "x720"}},
      {"--screenshot", {""}},
      {"--screenshot-at", {"-1", "soon"}},
      {"--bench-frames", {"0", "-3", "many"}},
      {"--bench-from", {"-1", "soon"}},
      {"--quality", {"", "medium", "LOW"}},
      {"--ads", {"", "bogus", "/nonexistent/ads.json"}},
  };
  std::vector<Case> cases;
  for (const auto& [flag, values] : bad) {
    for (const auto& v : values) {
      // The quotes keep an empty value or a trailing space visible in the trace. The flag under
      // test comes after a good --save-dir, so for --save-dir itself the empty second value is the
      // one that must be refused.
      cases.push_back({flag + " '" + v + "'",
                       {"--headless", "--save-dir", "{dir}/save", flag, v},
                       2,
                       {"skybus: ", flag},
                       {},
                       {}});
    }
    if (flag != "--save-dir") {
      // The flag is the last argument, so there is nothing after it that could be taken as its
      // value.
      cases.push_back({flag + " without its value", {"--headless", flag}, 2, {"skybus: ", flag}, {}, {}});
    }
  }
  // Neither value is among the bad ones above: the pair is what is refused, so the line has to
  // name both flags.
  cases.push_back({"--rounds with --levels", {"--headless", "--autopilot", "--levels", "1-2", "--rounds", "2"}, 2,
                   {"skybus: ", "--rounds", "--levels"}, {}, {}});
  cases.push_back({"an unknown flag", {"--fly"}, 2, {"skybus: ", "--fly"}, {}, {}});
  // A value that holds a line break still gives one line.
  cases.push_back({"a value with a line break", {"--level", "1\nskybus: saved"}, 2,
                   {"skybus: ", "--level", "\\n"}, {}, {}});
  return cases;
}

// --- scene files: exit 1, one line naming the file and what is wrong ------------------------

Case sceneCase(const std::string& name, const std::string& scene, std::vector<std::string> says,
               std::vector<std::pair<std::string, std::string>> more = {}) {
  // The build list lists only bad.json, so the run has no other scene to start from. Both files
  // are added after the caller's own and are written in that order, so they would overwrite a
  // caller's file of the same name.
  more.push_back({"assets/scenes/buildlist.json", R"({"scenes": ["bad.json"]})"});
  more.push_back({"assets/scenes/bad.json", scene});
  // The short --max-seconds is a backstop: a scene wrongly accepted ends the run with exit 3
  // instead of letting it go on, and the case fails on the exit code.
  return {"scene: " + name,
          {"--headless", "--max-seconds", "0.2", "--assets", "{dir}/assets", "--save-dir", "{dir}/save"},
          1,
          std::move(says),
          std::move(more),
          {}};
}

// The last case is spelled out because sceneCase would write its good build list over the broken
// one.
std::vector<Case> sceneCases() {
  std::string deep = R"({"name": "D"})";
  // Each pass wraps the text so far as the only child of a new object, so 300 passes give 301
  // objects inside one another. The first pass gives {"name": "D", "children": [{"name": "D"}]}.
  for (int i = 0; i < 300; ++i) deep = R"({"name": "D", "children": [)" + deep + "]}";
  std::string garbage;
  // The seed is fixed and mt19937's sequence is set by the standard, so the bytes are the same in
  // every run and a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 2000; ++i) garbage += static_cast<char>(rng() & 0xff);

  // Left open on purpose: each case adds its object and the closing "]}", or breaks off where the
  // text should be malformed.
  const std::string obj = R"({"objects": [)";
  return {
      sceneCase("empty file", "", {"scenes/bad.json", "malformed JSON"}),
      sceneCase("random bytes", garbage, {"scenes/bad.json", "malformed JSON"}),
      sceneCase("malformed JSON", obj + R"({"name": "A",}]})", {"scenes/bad.json", "malformed JSON at byte"}),
      sceneCase("not a scene object", "[1, 2]", {"scenes/bad.json", "expected {\"objects\": [...]}"}),
      sceneCase("unknown top-level key", obj + R"(], "lights": 1})", {"scenes/bad.json", "unknown key 'lights'"}),
      sceneCase("unknown object key", obj + R"({"name": "A", "postion": [0, 0, 0]}]})",
                {"scenes/bad.json: A: unknown key 'postion'"}),
      sceneCase("unknown component type", obj + R"({"name": "A", "components": [{"type": "Jetpack"}]}]})",
                {"scenes/bad.json: A", "unknown component type 'Jetpack'"}),
      sceneCase("unknown field",
                obj + R"({"name": "A", "components": [{"type": "TextLabel", "fields": {"txt": "x"}}]}]})",
                {"scenes/bad.json: A", "field txt", "no such field in TextLabel"}),
      sceneCase("wrong value type",
                obj + R"({"name": "A", "components": [{"type": "TextLabel", "fields": {"fontSize": "big"}}]}]})",
                {"scenes/bad.json: A", "field fontSize", "expected"}),
      sceneCase("bad position", obj + R"({"name": "A", "position": [1, "up", 3]}]})",
                {"scenes/bad.json: A", "position: expected an array of 3 numbers"}),
      sceneCase("dangling reference",
                obj + R"({"name": "A", "components": [{"type": "Button", "fields": {"onClick": [{"target": "Gone", "setActive": true}]}}]}]})",
                {"scenes/bad.json: A", "dangling reference", "'Gone'"}),
      sceneCase("missing template", obj + R"({"template": "NoSuchBus"}]})",
                {"scenes/bad.json", "template 'NoSuchBus' not found"}),
      sceneCase("template cycle", obj + R"({"template": "LoopA"}]})", {"template cycle", "LoopA"},
                {{"assets/templates/LoopA.json", R"({"root": {"name": "LoopA", "children": [{"template": "LoopB"}]}})"},
                 {"assets/templates/LoopB.json", R"({"root": {"name": "LoopB", "children": [{"template": "LoopA"}]}})"}}),
      sceneCase("missing asset",
                obj + R"({"name": "A", "components": [{"type": "SoundSource", "fields": {"clip": "sound/none.wav"}}]}]})",
                {"scenes/bad.json: A", "field clip", "'sound/none.wav' could not be loaded"}),
      sceneCase("survivesLoad on a child", obj + R"({"name": "A", "children": [{"name": "B", "survivesLoad": true}]}]})",
                {"scenes/bad.json: A/B", "survivesLoad"}),
      sceneCase("nesting far too deep", obj + deep + "]}", {"scenes/bad.json"}),
      {"scene: broken build list",
       {"--headless", "--max-seconds", "0.2", "--assets", "{dir}/assets", "--save-dir", "{dir}/save"},
       1,
       {"scenes/buildlist.json", "malformed JSON"},
       {{"assets/scenes/buildlist.json", R"({"scenes": ["a.json",)"}},
       {}},
  };
}

// --- the save file, the save folder and the log ---------------------------------------------

std::vector<Case> saveAndLogCases() {
  std::string noise;
  std::mt19937 rng(11);
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>(rng() & 0xff);
  // A bad save must not stop the game, so these runs last until the time limit and end with 3, not
  // with an error code.
  const std::vector<std::string> run = {"--headless", "--max-seconds", "0.5", "--save-dir", "{dir}/save"};

  // A scene error that names a key of a megabyte with line breaks: the log and stderr get it
  // escaped and cut, on one line each.
  std::string hugeKey(1 << 20, 'k');
  // Writes a backslash and an n over two k's, so the length stays 1 MiB and the JSON stays valid;
  // the parser turns each pair into a real line break. The first is at 0, so the key begins with
  // one and the message must show it escaped, as '\nkk. The last is at 1048000, well inside the
  // string.
  for (size_t i = 0; i < hugeKey.size(); i += 1000) hugeKey.replace(i, 2, "\\n");
  const std::string hugeScene = R"({"objects": [{"name": "A", ")" + hugeKey + R"(": 1}]})";

  return {
      {"save file of random bytes",
       run,
       3,  // the game went on until --max-seconds
       {"prefs.txt", "kept it as", "prefs.bad-1", "started from defaults"},
       {{"save/prefs.txt", noise}},
       [noise](const fs::path& dir, const RunResult&) {
         // The lambda holds its own copy of noise, since it runs after this function has returned.
         EXPECT_EQ(sky::test::readFile(dir / "save" / "prefs.bad-1"), noise) << "the bad file is kept as it was";
       }},
      {"save file that is a folder",
       run,
       3,
       {"prefs.txt", "is not a regular file", "kept it as"},
       {{"save/prefs.txt/inside", "x"}},
       [](const fs::path& dir, const RunResult&) {
         // The file inside shows that the folder was moved whole, not replaced by an empty one.
         EXPECT_TRUE(fs::exists(dir / "save" / "prefs.bad-1" / "inside"));
       }},
      {"print-save of random bytes",
       {"--print-save", "--save-dir", "{dir}/save"},
       0,
       {"skybus: ", "prefs.txt", "left it in place"},
       {{"save/prefs.txt", noise}},
       [noise](const fs::path& dir, const RunResult&) {
         EXPECT_EQ(sky::test::readFile(dir / "save" / "prefs.txt"), noise) << "print-save changed the file";
         // Unlike the game, --print-save must not move a bad file aside, so no prefs.bad-1 may
         // appear.
         EXPECT_FALSE(fs::exists(dir / "save" / "prefs.bad-1"));
       }},
      {"huge log line",
       {"--headless", "--max-seconds", "0.2", "--assets", "{dir}/assets", "--save-dir", "{dir}/save"},
       1,
       {"scenes/bad.json: A: unknown key '\\nkk", "\\n", "..."},
       {{"assets/scenes/buildlist.json", R"({"scenes": ["bad.json"]})"}, {"assets/scenes/bad.json", hugeScene}},
       [](const fs::path& dir, const RunResult& r) {
         // A loose bound: it only has to be far below the megabyte of the key.
         EXPECT_LT(r.err.size(), 10000u) << "stderr is cut";
         const std::string log = sky::test::readFile(dir / "save" / "skybus.log");
         EXPECT_NE(log.find("unknown key '\\nkk"), std::string::npos);
         std::istringstream s(log);
         // The 3 leaves room for the "..." that marks a cut. Since real line breaks would split
         // the entry into short lines, the search above for the escaped form is needed as well.
         for (std::string l; std::getline(s, l);) EXPECT_LE(l.size(), 4096u + 3u) << "a log line is cut";
       }},
  };
}

std::string fill(std::string s, const fs::path& dir) {
  // 5 is the length of "{dir}". With /tmp/a as the folder, "{dir}/save" becomes /tmp/a/save. The
  // search starts again from the front each time, so a folder whose own path held "{dir}" would
  // loop forever.
  for (size_t at; (at = s.find("{dir}")) != std::string::npos;) s.replace(at, 5, dir.string());
  return s;
}

TEST(BadInput, EachGivesOneClearLineAndTheRightExitCode) {
  std::vector<Case> cases = flagCases();
  for (auto* more : {&sceneCases, &saveAndLogCases}) {
    for (auto& c : more()) cases.push_back(std::move(c));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case, so the number in prefs.bad-1 and the log's content never depend
    // on an earlier case.
    sky::test::TempDir tmp;
    const fs::path dir = tmp.path();
    for (const auto& [rel, text] : c.files) {
      // The parents come from the file's path, which is also how "save/prefs.txt/inside" turns
      // prefs.txt into a folder.
      fs::create_directories((dir / rel).parent_path());
      // Binary mode keeps the random bytes as they are. The unnamed stream closes at the end of
      // the statement, so the file is complete before the binary starts.
      std::ofstream(dir / rel, std::ios::binary) << text;
    }
    std::vector<std::string> args;
    for (const auto& a : c.args) args.push_back(fill(a, dir));
    const RunResult r = sky::test::runSkybus(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    const auto lines = stderrLines(r);
    // Fatal, because lines[0] is read below. It ends the whole test, so later cases do not run,
    // while the EXPECT checks let the loop go on.
    ASSERT_EQ(lines.size(), 1u) << r.err.substr(0, 2000);
    for (const auto& part : c.says) {
      EXPECT_NE(lines[0].find(part), std::string::npos) << "missing '" << part << "' in: " << lines[0].substr(0, 500);
    }
    // A refused command line must leave stdout empty too, so a script reading it gets nothing; the
    // other exit codes are not held to this.
    if (c.exitCode == 2) {
      EXPECT_TRUE(r.out.empty()) << r.out;
    }
    if (c.also) c.also(dir, r);
  }
}

}  // namespace
