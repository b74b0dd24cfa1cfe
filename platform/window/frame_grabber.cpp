#include "platform/window/frame_grabber.h"

#include <cmath>

#include "platform/render/font_atlas.h"
#include "platform/render/render_service.h"
#include "platform/render/rgba_image.h"
#include "platform/ui/ui_layer.h"
#include "platform/window/gl_window.h"

namespace sky::window {

FrameGrabber::FrameGrabber(Engine& engine) : engine_(engine) {}

FrameGrabber::~FrameGrabber() {
  // GL objects go while the context still exists.
  if (renderer_) renderer_->shutdown();
}

bool FrameGrabber::open(std::string& error) {
  GlWindowOptions o;
  if (const auto* ui = engine_.service<UiLayer>()) {
    // The UI layer's size, so the picture shows what taps hit.
    o.width = static_cast<int>(std::lround(ui->screenSize().x));
    o.height = static_cast<int>(std::lround(ui->screenSize().y));
  }
  if (o.width < 16 || o.height < 16) {
    o.width = 1280;
    o.height = 720;
  }
  o.hidden = true;
  o.offscreen = true;  // a headless run may have no display at all
  o.vsync = false;
  auto window = GlWindow::open(o, error);
  if (!window) return false;
  auto renderer = std::make_shared<render::RenderService>(engine_);
  if (!renderer->init(render::FontAtlas::defaultFontPath().string(), error)) return false;
  renderer->setViewport(window->drawableWidth(), window->drawableHeight());
  window_ = std::move(window);
  renderer_ = std::move(renderer);
  return true;
}

bool FrameGrabber::grab(const std::string& file, std::string& error) {
  if (!window_ && !open(error)) return false;
  renderer_->render();
  window_->finish();
  return render::writePng(file, window_->capture(), error);
}

}  // namespace sky::window
