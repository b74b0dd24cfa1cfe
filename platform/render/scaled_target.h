#pragma once
// An offscreen colour and depth target smaller than the window: the 3D view is drawn into it
// and stretched over the window with linear filtering, so the rasteriser shades fewer pixels.
// What is drawn after `present` (the UI) lands on the window at its full size.
// Needs a current OpenGL 3.3 core context.
#include <string>

#include "platform/render/gl_program.h"

namespace sky::render {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Builds the program that stretches the view; false with the compiler's message.
  bool init(std::string& error);

  // The target's side for a window side at `scale`: rounded, at least one pixel.
  static int scaledSide(int side, float scale);
  // Binds a target of the window's size times `scale`, made or remade as the size needs; false
  // (and the window's framebuffer still bound) when the driver cannot make one.
  bool bind(int windowWidth, int windowHeight, float scale);
  // Stretches the target over the framebuffer that was bound before `bind`, and binds that again.
  void present(int windowWidth, int windowHeight);
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void release();
  GlProgram program_;
  unsigned vao_ = 0;
  unsigned framebuffer_ = 0, texture_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  int previous_ = 0;  // the framebuffer bound before `bind`
  bool broken_ = false;  // the driver refused once: no second try every frame
};

}  // namespace sky::render
