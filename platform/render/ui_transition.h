#pragma once
// The fade between two scenes: the last frame drawn before a scene load is copied to a texture
// and laid over the new scene's first frames, fading out over kFadeSeconds of unscaled time.
// It only draws what is already there, so it delays no load, no script and no timer.
// Needs a current OpenGL 3.3 core context.
#include <string>

#include "platform/render/gl_program.h"

namespace sky::render {

class UiTransition {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  UiTransition() = default;
  ~UiTransition();
  UiTransition(const UiTransition&) = delete;
  UiTransition& operator=(const UiTransition&) = delete;

  bool init(std::string& error);
  // Copies what the current framebuffer holds now: the old scene's last frame.
  void keepFrame(int width, int height);
  // The new scene is in: the kept frame starts fading (nothing happens without one).
  void start();
  // Lays the kept frame over this frame at the opacity left after `dt` more seconds.
  void draw(float dt, int width, int height);
  bool fading() const { return opacity_ > 0.0f; }
  float opacity() const { return opacity_; }

  // The opacity of the old frame `elapsed` seconds into the fade: 1 at the start, 0 at the end.
  static float opacityAt(float elapsed);

 private:
  GlProgram program_;
  int opacityUniform_ = -1;
  unsigned texture_ = 0, vao_ = 0;
  int keptW_ = 0, keptH_ = 0;
  bool kept_ = false;
  float elapsed_ = 0.0f;
  float opacity_ = 0.0f;
};

}  // namespace sky::render
