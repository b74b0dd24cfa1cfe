#pragma once
// Records a run: added as the first service, so its beginFrame sees the input the front ends
// (window, driver, autopilot) wrote for the frame before the Input takes it in. Focus changes
// it hears as a service; taps on the UI and ad closes made between frames are noted by their
// caller.
#include "platform/core/engine.h"
#include "platform/replay/replay_file.h"

namespace sky::replay {

class Recorder : public EngineService {
 public:
  explicit Recorder(Engine& engine) : engine_(engine) {}

  // The run's options, start save and end go here; the frames are kept as text.
  Replay& replay() { return replay_; }
  size_t frameCount() const { return frameCount_; }
  // The whole file.
  std::string encoded() const { return encode(replay_, frames_); }

  void noteTap(Vec2 at) { before_.push_back({Action::Kind::Tap, true, at}); }
  void noteAdClose() { before_.push_back({Action::Kind::AdClose, true, Vec2{0.0f}}); }

  void beginFrame() override;
  void endFrame() override;
  void focusChanged(bool focused) override { before_.push_back({Action::Kind::Focus, focused, Vec2{0.0f}}); }

 private:
  Engine& engine_;
  Replay replay_;
  Frame frame_;          // the frame running now
  bool inFrame_ = false;
  std::string frames_;  // the frames run, encoded
  size_t frameCount_ = 0;
  std::vector<Action> before_;
  std::map<std::string, float, std::less<>> axes_;  // as the last frame read them
  Vec3 acceleration_{0.0f};
  int screenWidth_ = 0;
  int screenHeight_ = 0;
};

}  // namespace sky::replay
