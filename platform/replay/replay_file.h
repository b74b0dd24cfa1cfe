#pragma once
// A recorded run as a file: enough to play it again to the same end.
//
//   skybus-replay 1 <game version> <crc32 of the body, 8 hex digits>\n
//   option <name> <value>\n        the options that change the simulation
//   save <key> <value>\n           the saved progress as it stood at the start
//   window <width> <height>\n
//   f <dt> <token>...\n            one line per frame, in order
//   end <text>\n                   the end state the run reached
//
// Texts are written with every byte outside the printable ASCII range, the space and '%' as
// %XX; floats in hexadecimal, so every value comes back bit for bit. A frame's tokens:
//   before the frame (between frames, in order): "F 0|1" focus, "T x y" a tap on the UI,
//   "C" the top ad's close button;
//   the input the frame reads: "k+ KEY" / "k- KEY" pressed / released, "t KEY" tapped,
//   "p d|m|u id x y" pointer down / move / up, "x NAME v" an axis changed, "g x y z" the
//   acceleration changed, "s w h" the screen's size in pixels changed.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input.h"

namespace sky::replay {

inline constexpr int kFormat = 1;

struct Action {
  enum class Kind { Focus, Tap, AdClose };
  Kind kind = Kind::Tap;
  bool focused = true;
  Vec2 at{0.0f};
};

struct Frame {
  float dt = 0.0f;
  std::vector<Action> before;
  Input::Pending input;
  std::vector<std::pair<std::string, float>> axes;  // those that changed since the last frame
  bool accelerationChanged = false;
  Vec3 acceleration{0.0f};
  int screenWidth = 0;  // 0: the screen kept its size
  int screenHeight = 0;
};

struct Replay {
  std::string version;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::pair<std::string, int32_t>> startSave;
  int windowWidth = 0;
  int windowHeight = 0;
  std::vector<Frame> frames;
  std::vector<std::string> end;

  // The value of an option, or `fallback` when it was not recorded.
  std::string option(std::string_view name, std::string fallback = {}) const;
};

// `moreFrames` are frame lines encoded already (by encodeFrame), written after r.frames: a
// long recording keeps its frames as text, a tenth of the memory.
std::string encode(const Replay& r, std::string_view moreFrames = {});
std::string encodeFrame(const Frame& f);
// False with a short reason when the text is not a whole replay of this format made by game
// version `version`: "not a replay", "made by skybus 0.3.0, this is skybus 0.4.0", "bad
// checksum", "truncated", "line 12: bad frame".
bool decode(std::string_view text, std::string_view version, Replay& out, std::string& reason);

}  // namespace sky::replay
