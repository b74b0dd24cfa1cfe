// The replay file and the recorder / player pair on a bare engine: every kind of input a frame
// can read, and every action between frames, comes back exactly.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/assembly/engine_assembly.h"
#include "platform/input/input.h"
#include "platform/replay/replay_file.h"
#include "platform/replay/replay_player.h"
#include "platform/replay/replay_recorder.h"
#include "platform/store/prefs_format.h"
#include "platform/ui/ui_layer.h"

namespace sky::replay {

namespace {

// What the scripts of one frame saw.
struct Seen {
  std::string keys;  // "W+" held, "W^" went down, "Wv" went up
  float vertical = 0.0f;
  float odd = 0.0f;
  Vec3 acceleration{0.0f};
  bool focusLost = false;
  Vec2 screen{0.0f};
  float dt = 0.0f;
  bool operator==(const Seen&) const = default;
};

// One engine setup for both halves of the round trip. Without a replay it records what is fed to
// input and ui; with one, the player feeds the frames instead. The same seen() reads both, so the
// snapshots can be compared directly.
struct Rig {
  explicit Rig(const Replay* playback = nullptr) {
    // The replay service, the Input and the UI layer, in the game's order.
    AssemblyConfig cfg = AssemblyConfig::bare();
    cfg.playback = playback;
    // Exactly one of the two roles is on: a rig that plays does not record.
    cfg.record = playback == nullptr;
    cfg.input = cfg.ui = true;
    AssembledEngine built = assembleEngine(cfg);
    engine = std::move(built.engine);
    player = built.player;
    recorder = built.recorder;
    input = built.input;
    ui = built.ui;
  }
  // Call it after a frame has run and before the next one. Keys are visited in a fixed order and
  // marked held, down, up, so equal states give equal strings: W held while Space is tapped gives
  // "W+Space+Space^".
  Seen seen() {
    Seen s;
    for (Key k : {Key::W, Key::Space, Key::Escape}) {
      if (input->getKey(k)) s.keys += std::string(keyName(k)) + "+";
      if (input->getKeyDown(k)) s.keys += std::string(keyName(k)) + "^";
      if (input->getKeyUp(k)) s.keys += std::string(keyName(k)) + "v";
    }
    s.vertical = input->axis("Vertical");
    s.odd = input->axis("odd name%");
    s.acceleration = input->acceleration();
    s.focusLost = input->focusLost();
    s.screen = ui->screenSize();
    // The step the engine really took, which can be shorter than the one passed to runFrame.
    s.dt = engine->time().unscaledDeltaTime();
    return s;
  }
  std::unique_ptr<Engine> engine;
  Recorder* recorder = nullptr;
  Player* player = nullptr;
  Input* input = nullptr;
  UiLayer* ui = nullptr;
};

}  // namespace

TEST(ReplayFile, EveryTokenComesBackBitForBit) {
  Replay r;
  r.version = "1.2.3";
  // The values hold what a format of lines and space-separated tokens could trip over: the largest
  // 64-bit number, an empty value, quotes, spaces, a newline and a percent sign.
  r.options = {{"--seed", "18446744073709551615"}, {"--autopilot", ""}, {"ads-text", "{\"a\": \"b c\"}\n%"}};
  r.startSave = {{"GDPRPolicy", -1}, {"odd key=%\n", 2147483647}};
  r.windowWidth = 640;
  r.windowHeight = 480;
  Frame f;
  // 1/60 has no exact binary form, so a step written with too few digits would come back as a
  // different float.
  f.dt = 1.0f / 60.0f;
  f.before = {{Action::Kind::Focus, false, Vec2{0.0f}}, {Action::Kind::Tap, true, Vec2{0.1f, 719.9f}},
              {Action::Kind::AdClose, true, Vec2{0.0f}}, {Action::Kind::Focus, true, Vec2{0.0f}}};
  f.input.keys = {{Key::RightShift, true}, {Key::W, false}};
  f.input.taps = {Key::Escape};
  // A tiny value, a negative zero and a huge value show that the text form keeps the exponent and
  // the sign.
  f.input.pointer = {{PointerEvent::Type::Down, 3, Vec2{1e-30f, -0.0f}}, {PointerEvent::Type::Move, 3, Vec2{5.5f, 6.25f}},
                     {PointerEvent::Type::Up, 0, Vec2{1e30f, 3.0f}}};
  f.axes = {{"Horizontal1", -0.3333333f}, {"with space", 1.0f}};
  f.accelerationChanged = true;
  f.acceleration = Vec3{0.1f, -9.81f, 3.4028235e38f};
  f.screenWidth = 1920;
  f.screenHeight = 1080;
  // The second frame is all defaults, so a frame with nothing to tell must survive as well.
  r.frames = {f, Frame{}};
  r.end = {"save cash 3", "bus 0x1p+0 -0x1.8p+1"};

  Replay back;
  std::string why;
  ASSERT_TRUE(decode(encode(r), "1.2.3", back, why)) << why;
  // Comparing the two encodings covers whatever the encoder writes. The checks on single fields
  // below catch what it would leave out, since a dropped field is missing from both texts.
  EXPECT_EQ(encode(back), encode(r));
  EXPECT_EQ(back.options, r.options);
  EXPECT_EQ(back.startSave, r.startSave);
  EXPECT_EQ(back.option("ads-text"), "{\"a\": \"b c\"}\n%");
  ASSERT_EQ(back.frames.size(), 2u);
  const Frame& g = back.frames[0];
  EXPECT_EQ(g.dt, f.dt);
  ASSERT_EQ(g.before.size(), 4u);
  EXPECT_EQ(g.before[0].kind, Action::Kind::Focus);
  EXPECT_FALSE(g.before[0].focused);
  EXPECT_EQ(g.before[1].at.y, 719.9f);
  EXPECT_EQ(g.before[2].kind, Action::Kind::AdClose);
  EXPECT_TRUE(g.before[3].focused);
  ASSERT_EQ(g.input.keys.size(), 2u);
  EXPECT_EQ(g.input.keys[0].key, Key::RightShift);
  EXPECT_FALSE(g.input.keys[1].press);
  ASSERT_EQ(g.input.pointer.size(), 3u);
  EXPECT_EQ(g.input.pointer[0].screen.x, 1e-30f);
  // -0.0f == 0.0f is true, so only the sign bit can tell whether the minus was kept.
  EXPECT_TRUE(std::signbit(g.input.pointer[0].screen.y));
  EXPECT_EQ(g.input.pointer[2].type, PointerEvent::Type::Up);
  EXPECT_EQ(g.axes, f.axes);
  EXPECT_EQ(g.acceleration, f.acceleration);
  EXPECT_EQ(g.screenWidth, 1920);
  EXPECT_EQ(back.end, r.end);
}

TEST(ReplayFile, UnknownTokensAndBadValuesAreRefusedWithTheLine) {
  // Each entry breaks one thing, among them a missing step, an unknown key, a negative or NaN
  // step, an unknown token, a zero width, a broken percent escape and a doubled space.
  for (const char* frame : {"f", "f 1p+0 k+ NoSuchKey", "f 1p+0 x", "f -1p+0", "f nan", "f 1p+0 p q 0 0 0", "f 1p+0 Z",
                            "f 1p+0 s 0 5", "f 1p+0 x %zz 1p+0", "f 1p+0  k+ W"}) {
    SCOPED_TRACE(frame);
    // A well signed body, so only the frame is wrong.
    const std::string body = "window 1 1\n" + std::string(frame) + "\nend frames%200\n";
    // Eight hex digits and the closing zero need 9 bytes, so 12 are enough.
    char crc[12];
    std::snprintf(crc, sizeof crc, "%08x", static_cast<unsigned>(prefs::crc32(body)));
    Replay back;
    std::string why;
    EXPECT_FALSE(decode("skybus-replay 1 1 " + std::string(crc) + "\n" + body, "1", back, why));
    EXPECT_EQ(why, "line 3: bad f");
  }
}

TEST(Replay, ThePlayerGivesEachFrameWhatTheRecorderSaw) {
  Rig live;
  std::vector<Seen> recorded;
  // Runs one frame and takes its snapshot at once, so recorded[i] belongs to frame i of the
  // replay.
  auto frame = [&](float dt) {
    live.engine->runFrame(dt);
    recorded.push_back(live.seen());
  };
  // These calls come before the first frame, so they must reach the replay as part of frame 0.
  live.ui->setScreenSize(800, 600);
  live.input->pressKey(Key::W);
  live.input->setAxis("Vertical", 0.5f);
  frame(0.016f);
  live.input->tapKey(Key::Space);
  live.input->pushPointer({PointerEvent::Type::Down, 1, Vec2{10.0f, 20.0f}});
  live.input->setAxis("odd name%", -1.0f);
  live.engine->setFocus(false);
  frame(0.5f);  // capped at the engine's longest step
  live.engine->setFocus(true);
  live.input->releaseKey(Key::W);
  live.input->setAcceleration(Vec3{0.0f, -9.81f, 0.25f});
  live.ui->setScreenSize(1024, 768);
  frame(0.033f);
  // Nothing is set before this frame and its step is zero, so playback has to carry the held state
  // over by itself.
  frame(0.0f);

  std::string why;
  // A reference into the recorder, so the fields set here go into encoded() below. The version
  // must equal the one given to decode.
  Replay& r = live.recorder->replay();
  r.version = "t";
  r.windowWidth = 800;
  r.windowHeight = 600;
  r.end = {"frames 4"};
  Replay back;
  EXPECT_EQ(live.recorder->frameCount(), 4u);
  ASSERT_TRUE(decode(live.recorder->encoded(), "t", back, why)) << why;

  // back is declared before played and so is destroyed after it, which keeps the pointer given to
  // the rig valid throughout.
  Rig played(&back);
  std::vector<Seen> replayed;
  while (played.player->playFrame()) replayed.push_back(played.seen());
  // This has to stop the test on a mismatch, because the loop below indexes both lists by the same
  // i.
  ASSERT_EQ(replayed.size(), recorded.size());
  for (size_t i = 0; i < recorded.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(replayed[i].keys, recorded[i].keys);
    EXPECT_EQ(replayed[i].vertical, recorded[i].vertical);
    EXPECT_EQ(replayed[i].odd, recorded[i].odd);
    EXPECT_EQ(replayed[i].acceleration, recorded[i].acceleration);
    EXPECT_EQ(replayed[i].focusLost, recorded[i].focusLost);
    EXPECT_EQ(replayed[i].screen, recorded[i].screen);
    EXPECT_EQ(replayed[i].dt, recorded[i].dt);
  }
  // Equal lists could also be equally empty of input, so these checks pin down what the live run
  // itself saw.
  EXPECT_TRUE(recorded[1].focusLost);
  EXPECT_EQ(recorded[1].dt, 0.25f);
  // W went down a frame earlier and is only held now, while the tapped Space counts as held and as
  // newly down in the same frame.
  EXPECT_EQ(recorded[1].keys, "W+Space+Space^");
  EXPECT_EQ(recorded[2].screen, Vec2(1024.0f, 768.0f));
  // Once the frames have run out, asking again still gives false.
  EXPECT_FALSE(played.player->playFrame());
}

}  // namespace sky::replay
