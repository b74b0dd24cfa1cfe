#pragma once
// Step 9 of the frame: draws the scene's looks from the active camera and its insets, then
// the UI layer on top, into the window's back buffer. At low quality the looks are drawn into
// a smaller target and stretched over the window before the UI, which stays sharp. The front
// end swaps the buffer afterwards.
// Across a scene load the old scene's last frame fades out over the new one's first frames.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/frame_scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scaled_target.h"
#include "platform/render/scene_collector.h"
#include "platform/render/ui_renderer.h"
#include "platform/render/ui_transition.h"

namespace sky::render {

class RenderService : public EngineService {
 public:
  explicit RenderService(Engine& engine) : engine_(engine) {}
  // Needs the GL context current; false with a line.
  bool init(const std::string& fontPath, std::string& error);
  void setViewport(int width, int height) {
    width_ = width;
    height_ = height;
  }
  // Frees the GL objects while the context still exists; render does nothing afterwards.
  void shutdown();
  void render() override;
  void sceneLoaded(int index) override;
  const UiTransition* transition() const { return transition_.get(); }

  Environment& environment() { return frame_.environment; }
  void setQuality(RenderQuality quality) { frame_.quality = quality; }
  // Without a depth buffer on the window every quality draws its 3D view through the target.
  void setWindowDepth(bool hasDepth) { windowDepth_ = hasDepth; }
  const FrameScene& lastFrame() const { return frame_; }
  // The pixels the last frame's 3D view was drawn at (the window's, or fewer at low quality).
  int viewWidth() const { return viewWidth_; }
  int viewHeight() const { return viewHeight_; }

 private:
  // At low quality the 3D view is drawn at this share of the window's width and height and
  // stretched over it; the UI keeps the window's full resolution.
  static constexpr float kLowViewScale = 0.65f;
  void drawView();

  Engine& engine_;
  std::unique_ptr<MeshRenderer> meshes_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<UiTransition> transition_;
  SceneCollector collector_;
  FrameScene frame_;
  std::unique_ptr<ScaledTarget> target_;
  std::vector<InsetView> windowInsets_;  // the insets as collected, while frame_ holds them scaled
  int width_ = 1280, height_ = 720;
  int viewWidth_ = 0, viewHeight_ = 0;
  bool windowDepth_ = true;
  bool shadowErrorLogged_ = false;
  bool drewFrame_ = false;  // since the last scene load
};

}  // namespace sky::render
