#include "app/cli.h"

#include <charconv>
#include <cmath>

namespace sky::app {

namespace {

bool parseFloat(const std::string& s, double& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc{} && p == e && std::isfinite(out);
}

template <class I>
bool parseInt(const std::string& s, I& out) {
  const char* b = s.data();
  const char* e = b + s.size();
  auto [p, ec] = std::from_chars(b, e, out);
  return ec == std::errc{} && p == e;
}

bool parseRange(const std::string& s, std::pair<int, int>& out) {
  const size_t dash = s.find('-');
  if (dash == std::string::npos) {
    int v = 0;
    if (!parseInt(s, v)) return false;
    out = {v, v};
    return true;
  }
  return parseInt(s.substr(0, dash), out.first) && parseInt(s.substr(dash + 1), out.second);
}

}  // namespace

std::string usage() {
  return R"(usage: skybus [options]
  --headless            run without a window (fixed frame step, deterministic)
  --frame-dt S          headless frame step in seconds (default 0.016667)
  --fixed-dt S          physics step in seconds (default 0.02)
  --scene N             start at build index N (default 0)
  --save-dir DIR        save folder (default $XDG_DATA_HOME/skybus or ~/.local/share/skybus)
  --assets DIR          assets folder (default: the one next to the program)
  --seed N              random seed (headless default 1)
  --max-seconds S       stop after S seconds of unscaled time (exit 3)
  --print-save          print the saved progress as key=value lines and exit
  --log                 copy the log to stderr
  --platform P          desktop, android, ios or editor
  --drive               automation driver: one command a line on stdin, JSON replies
  --autopilot           a bot plays the game through input
  --level N             start level N directly (writes "levelno")
  --levels A-B          with --autopilot: play levels A to B in a row
  --vehicle I           with --level: play with bus I
  --rounds N            with --autopilot from the screens: after level 15 go on from level 1
                        through the level selection, N rounds in all (default 1)
  --ads MODE            ad sandbox: fill, nofill, flaky or a JSON file (default fill)
  --ad-chaos            ad events come repeated, reordered, late or in the next scene
  --window WxH          window size (default 1280x720)
  --fullscreen          start in full screen (F11 toggles)
  --no-vsync            do not wait for the display
  --screenshot FILE     write a PNG of the frame at --screenshot-at S game seconds, then quit
  --screenshot-at S     (default 0)
  --bench-frames N      draw N frames, print mean and p95 frame times, then quit
  --bench-from S        start timing them at S game seconds (default 0)
  --quality Q           high or low: low drops the shadows and clouds (default high; web: low)
  --help, --version
)";
}

bool parseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  bool roundsGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size()) {
        error = "option '" + a + "' needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    auto bad = [&](const std::string& v, const char* what) {
      error = "bad value '" + v + "' for " + a + ": " + what;
      return false;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--drive") {
      o.drive = true;
    } else if (a == "--autopilot") {
      o.autopilot = true;
    } else if (a == "--print-save") {
      o.printSave = true;
    } else if (a == "--log") {
      o.logToStderr = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frame-dt" || a == "--fixed-dt") {
      if (!value(v)) return false;
      double d = 0;
      if (!parseFloat(v, d) || d <= 0.0 || d > 1.0) return bad(v, "expected seconds in (0, 1]");
      (a == "--frame-dt" ? o.frameDt : o.fixedDt) = static_cast<float>(d);
    } else if (a == "--scene") {
      if (!value(v)) return false;
      if (!parseInt(v, o.scene) || o.scene < 0) return bad(v, "expected a build index");
      o.sceneGiven = true;
    } else if (a == "--save-dir") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "expected a folder");
      o.saveDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "expected a folder");
      o.assetsDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      uint64_t s = 0;
      if (!parseInt(v, s)) return bad(v, "expected a whole number");
      o.seed = s;
    } else if (a == "--max-seconds") {
      if (!value(v)) return false;
      double d = 0;
      if (!parseFloat(v, d) || d <= 0.0) return bad(v, "expected seconds above 0");
      o.maxSeconds = d;
    } else if (a == "--platform") {
      if (!value(v)) return false;
      if (!parsePlatform(v, o.platform)) return bad(v, "expected desktop, android, ios or editor");
    } else if (a == "--level") {
      if (!value(v)) return false;
      int n = 0;
      if (!parseInt(v, n) || n < 1 || n > 15) return bad(v, "expected a level from 1 to 15");
      o.level = n;
    } else if (a == "--levels") {
      if (!value(v)) return false;
      std::pair<int, int> r;
      if (!parseRange(v, r) || r.first < 1 || r.second > 15 || r.first > r.second)
        return bad(v, "expected A-B with 1 <= A <= B <= 15");
      o.levels = r;
    } else if (a == "--vehicle") {
      if (!value(v)) return false;
      int n = 0;
      if (!parseInt(v, n) || n < 0) return bad(v, "expected a bus index");
      o.vehicle = n;
    } else if (a == "--rounds") {
      if (!value(v)) return false;
      if (!parseInt(v, o.rounds) || o.rounds < 1 || o.rounds > 1000)
        return bad(v, "expected a round count from 1 to 1000");
      roundsGiven = true;
    } else if (a == "--window") {
      if (!value(v)) return false;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) ||
          w < 64 || h < 64 || w > 16384 || h > 16384)
        return bad(v, "expected WxH, for example 1280x720");
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--no-vsync") {
      o.vsync = false;
    } else if (a == "--screenshot") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "expected a file name");
      o.screenshotFile = v;
    } else if (a == "--screenshot-at") {
      if (!value(v)) return false;
      double d = 0;
      if (!parseFloat(v, d) || d < 0.0) return bad(v, "expected seconds, 0 or more");
      o.screenshotAt = d;
    } else if (a == "--bench-frames") {
      if (!value(v)) return false;
      if (!parseInt(v, o.benchFrames) || o.benchFrames < 1) return bad(v, "expected a frame count");
    } else if (a == "--bench-from") {
      if (!value(v)) return false;
      double d = 0;
      if (!parseFloat(v, d) || d < 0.0) return bad(v, "expected seconds, 0 or more");
      o.benchFrom = d;
    } else if (a == "--quality") {
      if (!value(v)) return false;
      if (v != "low" && v != "high") return bad(v, "expected low or high");
      o.lowQuality = v == "low";
    } else if (a == "--ad-chaos") {
      o.adChaos = true;
    } else if (a == "--ads") {
      if (!value(v)) return false;
      if (v.empty()) return bad(v, "expected fill, nofill, flaky or a file");
      o.ads = v;
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Rounds go through the level selection; --level and --levels start in the level scene.
  if (roundsGiven && (o.level || o.levels)) {
    error = "option '--rounds' plays from the screens and does not go with --level or --levels";
    return false;
  }
  return true;
}

}  // namespace sky::app
