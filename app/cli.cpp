/*
 * Turns the command-line words into an Options, or into one line saying what was wrong. A Reader
 * pairs a strict parser with the wording of a good value; value() and flag() tie it to a CLI11
 * option that writes into the Options, and helpText() prints from the same declarations.
 * parseOptions() builds the parser, runs it and then refuses combinations that one option cannot
 * judge alone. Values are stored before those last checks, so after a failure the Options may
 * already be partly filled. The parser keeps references to the Options and must not outlive it.
 */
#include "app/cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <type_traits>
#include <utility>

namespace sky::app {

namespace {

// --- Values read strictly: the whole text, in decimal, finite. CLI11's own conversions also
// take hex, octal, leading blanks and a sign on unsigned numbers, which no option here means.

template <class T>
bool readNumber(const std::string& s, T& out) {
  // from_chars skips no blanks, takes no leading '+', and refuses a '-' for unsigned types.
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars reads "inf" and "nan" as valid floating-point numbers, so they have to be caught
    // here. When nothing could be read `out` keeps the caller's value, and the test on `ec` below
    // refuses the text.
    if (!std::isfinite(out)) return false;
  }
  // Stopping before the end means trailing characters: "12x" yields 12 but fails here. An empty
  // text fails through `ec`.
  return ec == std::errc{} && p == e;
}

// 0.0001, 0.25, 0: as the help writes them.
std::string shortest(double v) {
  char buf[32];
  // %g keeps six significant digits and drops trailing zeros.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// How the text of one option becomes its value, and what a good value looks like (for the
// error line).
template <class T>
struct Reader {
  // May write to its output even when it returns false, for instance when a number parses but lies
  // out of range. Use the value only after true.
  std::function<bool(const std::string&, T&)> read;
  // Goes straight after "expected " in the error line, so it has to read on from there.
  std::string expected;
};

// Whole numbers from `min` to `max`; `what` names them ("a level").
template <class T>
Reader<T> whole(const std::string& what, T min, T max = std::numeric_limits<T>::max()) {
  std::string expected = what;
  // The range is spelled out only when a maximum was given: "a level" with 1 and 15 becomes "a
  // level from 1 to 15". Without one, `min` still applies although the text does not name it.
  if (max != std::numeric_limits<T>::max()) expected += " from " + std::to_string(min) + " to " + std::to_string(max);
  // The bounds are captured by value because the reader is called long after this function has
  // returned.
  return {[min, max](const std::string& s, T& v) { return readNumber(s, v) && v >= min && v <= max; }, expected};
}

// Seconds from `min` to `max`, both included; checked as double before a float option narrows
// the value (a tiny step would round to 0 and stop time).
Reader<double> seconds(double min, double max = std::numeric_limits<double>::infinity()) {
  // An infinite maximum means no upper bound, and the wording follows: seconds(0.0) reads
  // "seconds, 0 or more".
  const std::string expected = std::isinf(max) ? "seconds, " + shortest(min) + " or more"
                                               : "seconds from " + shortest(min) + " to " + shortest(max);
  return {[min, max](const std::string& s, double& v) { return readNumber(s, v) && v >= min && v <= max; }, expected};
}

Reader<double> secondsAboveZero() {
  // Zero itself is refused, which seconds() cannot express since its bounds are included.
  return {[](const std::string& s, double& v) { return readNumber(s, v) && v > 0.0; }, "seconds above 0"};
}

Reader<std::string> nonEmpty(const std::string& what) {
  return {[](const std::string& s, std::string& v) {
            // Copied before the test; callers drop the value when the result is false.
            v = s;
            return !s.empty();
          },
          what};
}

Reader<std::pair<int, int>> levelRange() {
  return {[](const std::string& s, std::pair<int, int>& r) {
            // The first dash splits the text: "3-7" gives 3 and 7, while a lone "5" gives 5 and 5.
            // "-3" fails on its empty first half and "1-2-3" on the second half, "2-3".
            const size_t dash = s.find('-');
            bool ok = false;
            if (dash == std::string::npos) {
              ok = readNumber(s, r.first);
              r.second = r.first;
            } else {
              ok = readNumber(s.substr(0, dash), r.first) && readNumber(s.substr(dash + 1), r.second);
            }
            // Three comparisons bound both ends, since the first is at least 1, the second at most
            // 15 and the first no greater than the second. `ok` comes first because a half that
            // failed to parse holds no meaningful number.
            return ok && r.first >= 1 && r.second <= 15 && r.first <= r.second;
          },
          "A-B with 1 <= A <= B <= 15"};
}

Reader<std::pair<int, int>> windowSize() {
  return {[](const std::string& s, std::pair<int, int>& wh) {
            // Only a lower-case 'x' separates the sides. "1280x" fails because the empty second
            // half is not a number, and "1x2x3" because "2x3" is not one. Both sides must lie
            // between 64 and 16384.
            const size_t x = s.find('x');
            return x != std::string::npos && readNumber(s.substr(0, x), wh.first) &&
                   readNumber(s.substr(x + 1), wh.second) && wh.first >= 64 && wh.second >= 64 &&
                   wh.first <= 16384 && wh.second <= 16384;
          },
          "WxH, for example 1280x720"};
}

// true for low.
Reader<bool> qualityChoice() {
  return {[](const std::string& s, bool& low) {
            // Case counts: "Low" is refused.
            if (s != "low" && s != "high") return false;
            low = s == "low";
            return true;
          },
          "low or high"};
}

Reader<PlatformId> platformChoice() {
  return {[](const std::string& s, PlatformId& p) { return parsePlatform(s, p); }, "desktop, android, ios or editor"};
}

// One option with a value: its flag, the name of the value in the help, how it is read,
// where it goes and what it is for. A bad value is refused while parsing (each time the option
// is given); the last one given is stored.
template <class T>
void value(CLI::App& app, const std::string& flag, const std::string& arg, Reader<T> reader,
           std::function<void(const T&)> store, const std::string& help) {
  // Copied out because two callbacks need it: the check below and the one that stores the value.
  auto read = reader.read;
  // The option is taken as a plain string so that CLI11 applies none of its own number
  // conversions.
  CLI::Option* opt = app.add_option_function<std::string>(
      flag,
      [read, store](const std::string& s) {
        // The text is read a second time here, as the check passes on a verdict and not the parsed
        // value.
        T v{};
        if (read(s, v)) store(v);
      },
      help);
  opt->type_name(arg);
  // In CLI11 a validator reports success by returning an empty string; other text is the error
  // message. The text is handed over by reference but stays unchanged, so the storing callback
  // reads the same characters.
  opt->check(CLI::Validator(
      [read, expected = reader.expected](std::string& s) -> std::string {
        // Thrown away: checking must not touch the Options.
        T probe{};
        return read(s, probe) ? std::string() : "bad value '" + s + "', expected " + expected;
      },
      ""));
}

// T is the type read and checked, Target the type of the field. A narrower field thus gets a value
// whose range was tested at full precision. The field is held by reference and has to live as long
// as the parser.
template <class T, class Target>
void value(CLI::App& app, const std::string& flag, const std::string& arg, Target& target, Reader<T> reader,
           const std::string& help) {
  value<T>(app, flag, arg, std::move(reader), [&target](const T& v) { target = static_cast<Target>(v); }, help);
}

// The callback runs only when the flag is given, so otherwise the field keeps its default. `setTo`
// lets a negative flag such as --no-vsync store false.
void flag(CLI::App& app, const std::string& names, bool& target, bool setTo, const std::string& help) {
  app.add_flag_callback(names, [&target, setTo] { target = setTo; }, help);
}

// The help: one line per option, the value's name after the flag, the text in a column; a
// '\n' in the text goes on under it.
std::string helpText(const CLI::App& app) {
  constexpr size_t kColumn = 24;
  std::string out = "usage: skybus [options]\n";
  for (const CLI::Option* opt : app.get_options()) {
    std::string left = "  ";
    // `left` starts as two blanks, so a size above 2 means a name is already there and a comma is
    // due: "--help, -h".
    for (const auto& l : opt->get_lnames()) left += (left.size() > 2 ? ", --" : "--") + l;
    for (const auto& s : opt->get_snames()) left += (left.size() > 2 ? ", -" : "-") + s;
    if (!opt->get_type_name().empty()) left += " " + opt->get_type_name();
    std::istringstream text(opt->get_description());
    std::string line;
    // An option without a description would print no line at all, not even its name, because the
    // first getline() already fails.
    for (bool first = true; std::getline(text, line); first = false) {
      // "  --seed N" is 10 characters long and gets 14 blanks, which puts the text at column 24. A
      // left part longer than 22 gets two blanks and pushes its first line past the column; the
      // lines below it still start at 24.
      const size_t pad = first ? (left.size() + 2 <= kColumn ? kColumn - left.size() : 2) : kColumn;
      out += (first ? left : std::string()) + std::string(pad, ' ') + line + "\n";
    }
  }
  return out;
}

// Every option, declared once: the parser, the help and the README's list come from here.
std::unique_ptr<CLI::App> commandLine(Options& o) {
  auto app = std::make_unique<CLI::App>("SkyBus", "skybus");
  app->set_help_flag();  // -h and --help are an option of ours: main decides what they do
  // Has to come before the options are added, since CLI11 copies these defaults into an option
  // when it is created. TakeLast makes a repeated option override the earlier one instead of
  // failing.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app->formatter_fn([](const CLI::App* a, const std::string&, CLI::AppFormatMode) { return helpText(*a); });
  CLI::App& a = *app;

  // The help lists the options in the order of these calls.
  flag(a, "--headless", o.headless, true, "run without a window (fixed frame step, deterministic)");
  value(a, "--frame-dt", "S", o.frameDt, seconds(kMinStep, kMaxFrameStep),
        "headless frame step in seconds, 0.0001 to 0.25 (default 1/60)");
  value(a, "--fixed-dt", "S", o.fixedDt, seconds(kMinStep, kMaxFrameStep),
        "physics step in seconds, 0.0001 to 0.25 (default 0.02; at most 2,500 steps a frame)");
  // Stored through a callback because two fields change: sceneGiven tells "--scene 0" from no
  // --scene at all.
  value<int>(a, "--scene", "N", whole<int>("a build index", 0),
             [&o](const int& n) {
               o.scene = n;
               o.sceneGiven = true;
             },
             "start at build index N (default 0)");
  value(a, "--save-dir", "DIR", o.saveDir, nonEmpty("a folder"),
        "save folder (default $XDG_DATA_HOME/skybus, else ~/.local/share/skybus)");
  value(a, "--assets", "DIR", o.assetsDir, nonEmpty("a folder"), "another assets folder (tests run on fixture scenes)");
  // Read as an unsigned 64-bit number, so "-1" is refused rather than wrapped round to a huge
  // seed.
  value(a, "--seed", "N", o.seed, whole<uint64_t>("a whole number", 0), "random seed");
  value(a, "--max-seconds", "S", o.maxSeconds, secondsAboveZero(), "stop after S seconds of unscaled time (exit 3)");
  flag(a, "--print-save", o.printSave, true, "print the saved progress as sorted key=value lines and exit");
  flag(a, "--log", o.logToStderr, true,
       "copy the log to stderr (it always goes to skybus.log in the save folder,\n"
       "capped at two files of 2 MB; both get a frame's lines in one write, and\n"
       "a line repeated back to back once and then \"\u2026 repeated N times\")");
  value(a, "--platform", "P", o.platform, platformChoice(), "desktop, android, ios or editor");
  flag(a, "--drive", o.drive, true, "the automation driver: one command a line on stdin, one JSON reply each");
  flag(a, "--autopilot", o.autopilot, true,
       "a bot plays through input alone: from the start-up scene (consent,\n"
       "menu, level selection, showroom, loading, level, back to the menu), or\n"
       "the levels of --level N / --levels A-B directly; one line per event\n"
       "and a summary; exit 0 when all completed, 1 when one failed");
  value(a, "--level", "N", o.level, whole<int>("a level", 1, 15), "write \"levelno\" = N and start in the level scene");
  value(a, "--levels", "A-B", o.levels, levelRange(), "with --autopilot: play levels A to B in a row");
  value(a, "--vehicle", "I", o.vehicle, whole<int>("a bus index", 0), "with --level: play with bus I");
  value(a, "--rounds", "N", o.rounds, whole<int>("a round count", 1, 1000),
        "with --autopilot from the screens: after level 15 go on from level 1\n"
        "through the level selection, N rounds in all (default 1); at the end\n"
        "of each round it prints the peak memory (VmHWM)");
  value(a, "--ads", "MODE", o.ads, nonEmpty("fill, nofill, flaky or a file"),
        "the ad networks' sandbox: fill (default: every load fills after 1 s),\n"
        "nofill, flaky (seeded random fills, failures and latencies) or a JSON file");
  flag(a, "--ad-chaos", o.adChaos, true, "ad events come repeated, reordered, late or in the next scene (seeded)");
  // One value fills two fields, and neither changes unless both sides are good.
  value<std::pair<int, int>>(a, "--window", "WxH", windowSize(),
                             [&o](const std::pair<int, int>& wh) {
                               o.windowWidth = wh.first;
                               o.windowHeight = wh.second;
                             },
                             "window size (default 1280x720); with --drive, the screen size\n"
                             "the driver's UI and screenshots are laid out at");
  flag(a, "--fullscreen", o.fullscreen, true, "start in full screen (F11 toggles)");
  flag(a, "--no-vsync", o.vsync, false, "do not wait for the display");
  value(a, "--screenshot", "FILE", o.screenshotFile, nonEmpty("a file name"),
        "PNG of the frame at --screenshot-at S game seconds, then quit");
  value(a, "--screenshot-at", "S", o.screenshotAt, seconds(0.0), "when --screenshot takes it (default 0)");
  value(a, "--bench-frames", "N", o.benchFrames, whole<int>("a frame count", 1),
        "draw N frames, print mean and p95 frame times, then quit");
  value(a, "--bench-from", "S", o.benchFrom, seconds(0.0), "start timing those frames at S game seconds (default 0)");
  // As with --scene, a second field records that the choice was made, so an explicit "high"
  // differs from the default.
  value<bool>(a, "--quality", "Q", qualityChoice(), [&o](const bool& low) {
                o.lowQuality = low;
                o.qualityGiven = true;
              },
              "high or low: low drops the shadows, the clouds and the city's fine detail\n"
              "and draws the 3D view at 0.65 scale (default high; web: low)");
  value(a, "--record", "FILE", o.recordFile, nonEmpty("a file name"),
        "write a replay of the run to FILE at its end: the seed, the options, the\n"
        "save at the start and every frame's input and time step");
  value(a, "--replay", "FILE", o.replayFile, nonEmpty("a file name"),
        "play the replay in FILE to the same end, in a window (its input ignored)\n"
        "or with --headless without; with --save-dir the folder must hold no save\n"
        "yet (default: a new folder under the temp folder);\n"
        "exit 1 when the end differs, 2 on a damaged file or another version's");
  flag(a, "--help,-h", o.help, true, "print this list and exit");
  flag(a, "--version", o.version, true, "print the version and exit");
  return app;
}

// CLI11's error as one line naming the option; an argument it does not know is named as such.
std::string errorLine(const CLI::ParseError& e, const CLI::App& app) {
  // CLI11 raises this for arguments it could not place, and the app still holds them in
  // remaining().
  if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
    for (const auto& extra : app.remaining()) {
      // The first such argument is reported. A bare "--" is only the separator that ends the
      // options; should nothing else be left, CLI11's own message is used below.
      if (extra != "--") return "unknown option '" + extra + "' (see --help)";
    }
  }
  return e.what();
}

}  // namespace

std::string usage() {
  // Nothing is parsed here; the declarations merely need an Options to refer to while the help is
  // built.
  Options scratch;
  return commandLine(scratch)->help();
}

// `args` must not contain the program's name, which would be refused as an unknown option. `error`
// is written only when the result is false.
bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  const auto app = commandLine(o);
  try {
    app->parse(std::vector<std::string>(args.rbegin(), args.rend()));  // CLI11 takes them last first
  } catch (const CLI::ParseError& e) {
    error = errorLine(e, *app);
    return false;
  }
  // Rounds go through the level selection; --level and --levels start in the level scene.
  if (app->count("--rounds") > 0 && (o.level || o.levels)) {
    error = "option '--rounds' plays from the screens and does not go with --level or --levels";
    return false;
  }
  if (!o.replayFile.empty()) {
    // Options that would change the recorded run. Those about where and how it is shown, such as
    // --headless, --save-dir and --window, are absent and remain allowed.
    for (const char* other : {"--record", "--drive", "--autopilot", "--level", "--levels", "--scene", "--seed", "--ads",
                              "--ad-chaos", "--vehicle", "--rounds", "--frame-dt", "--fixed-dt", "--platform",
                              "--max-seconds"}) {
      if (app->count(other) > 0) {
        // The first clash in the order of the list is named, not the first one typed.
        error = std::string("option '") + other + "' does not go with --replay: the replay holds the run's options";
        return false;
      }
    }
  }
  // Together with --replay, --record has already been refused above.
  if (!o.recordFile.empty() && o.drive) {
    error = "option '--record' does not go with --drive";
    return false;
  }
  return true;
}

}  // namespace sky::app
