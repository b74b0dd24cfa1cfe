#pragma once
// Step 9 of the frame: draws the scene's looks from the active camera and its insets, then
// the UI layer on top, into the window's back buffer. The front end swaps it afterwards.
// Across a scene load the old scene's last frame fades out over the new one's first frames.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/frame_scene.h"
#include "platform/render/mesh_renderer.h"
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
  const FrameScene& lastFrame() const { return frame_; }

 private:
  Engine& engine_;
  std::unique_ptr<MeshRenderer> meshes_;
  std::unique_ptr<UiRenderer> ui_;
  std::unique_ptr<UiTransition> transition_;
  SceneCollector collector_;
  FrameScene frame_;
  int width_ = 1280, height_ = 720;
  bool shadowErrorLogged_ = false;
  bool drewFrame_ = false;  // since the last scene load
};

}  // namespace sky::render
