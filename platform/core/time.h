#pragma once
// Game time as the scripts see it. Frame steps and TimeScale are float; the long-running
// clocks are double inside the engine.
#include <cstdint>

namespace sky {

class Time {
 public:
  // Scaled step of the current frame; inside a physics step, the fixed step.
  float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Scaled game time since start, in seconds.
  double time() const { return time_; }
  double unscaledTime() const { return unscaledTime_; }
  int64_t frameCount() const { return frameCount_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  void setTimeScale(float s) { timeScale_ = (s >= 0.0f) ? s : 0.0f; }
  void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt; }

 private:
  friend class Engine;
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  int64_t frameCount_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace sky
