#pragma once
// Plays a recorded run: before each frame the actions made between frames (focus, UI taps,
// ad closes), then the frame with its recorded step; added as the first service, its
// beginFrame hands the Input the frame's recorded input in place of any live source.
#include <cstddef>

#include "platform/core/engine.h"
#include "platform/replay/replay_file.h"

namespace sky::replay {

class Player : public EngineService {
 public:
  Player(Engine& engine, const Replay& replay) : engine_(engine), replay_(replay) {}

  // Runs the next frame; false when every frame has run (or the game asked to quit).
  bool playFrame();
  size_t framesPlayed() const { return next_; }

  void beginFrame() override;

 private:
  Engine& engine_;
  const Replay& replay_;
  size_t next_ = 0;
  const Frame* current_ = nullptr;
};

}  // namespace sky::replay
