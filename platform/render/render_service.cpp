#include "platform/render/render_service.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"

#include "platform/render/ui_draw_list.h"
#include "platform/ui/ui_layer.h"

namespace sky::render {

bool RenderService::init(const std::string& fontPath, std::string& error) {
  auto meshes = std::make_unique<MeshRenderer>();
  if (!meshes->init(error)) return false;
  auto ui = std::make_unique<UiRenderer>();
  if (!ui->init(fontPath, error)) return false;
  if (!ui->fontNotice().empty()) {
    // Text still shows, in the second font; the player's terminal hears about the damaged one.
    engine_.log().write(ui->fontNotice());
    if (!engine_.log().echo()) std::fprintf(stderr, "skybus: %s\n", Log::escape(ui->fontNotice()).c_str());
  }
  auto transition = std::make_unique<UiTransition>();
  if (!transition->init(error)) return false;
  meshes_ = std::move(meshes);
  ui_ = std::move(ui);
  transition_ = std::move(transition);
  auto target = std::make_unique<ScaledTarget>();
  if (!target->init(error)) return false;
  target_ = std::move(target);
  return true;
}

void RenderService::shutdown() {
  meshes_.reset();
  ui_.reset();
  transition_.reset();
  target_.reset();
}

void RenderService::render() {
  if (!meshes_) return;
  collector_.collect(engine_.scene(), engine_.time().unscaledDeltaTime(), frame_);
  const UiLayer* layer = engine_.service<UiLayer>();
  if (layer != nullptr) SceneCollector::collectInsets(engine_.scene(), *layer, frame_);
  else frame_.insets.clear();
  drawView();
  if (!shadowErrorLogged_ && !meshes_->shadowError().empty()) {
    engine_.log().write(meshes_->shadowError() + "; drawing without shadows");
    shadowErrorLogged_ = true;
  }
  if (layer != nullptr) ui_->draw(buildUiDrawList(*layer), width_, height_);
  transition_->draw(engine_.time().unscaledDeltaTime(), width_, height_);
  drewFrame_ = true;
}

void RenderService::drawView() {
  const float scale = frame_.quality == RenderQuality::Low ? kLowViewScale : 1.0f;
  if ((scale >= 1.0f && windowDepth_) || !target_->bind(width_, height_, scale)) {
    viewWidth_ = width_;
    viewHeight_ = height_;
    meshes_->draw(frame_, width_, height_);
    return;
  }
  viewWidth_ = target_->width();
  viewHeight_ = target_->height();
  // The insets' rects are window pixels: drawn into the smaller target, they shrink with it.
  const float sx = static_cast<float>(target_->width()) / static_cast<float>(width_);
  const float sy = static_cast<float>(target_->height()) / static_cast<float>(height_);
  windowInsets_ = frame_.insets;
  for (InsetView& v : frame_.insets) {
    v.x = static_cast<int>(std::lround(static_cast<float>(v.x) * sx));
    v.y = static_cast<int>(std::lround(static_cast<float>(v.y) * sy));
    v.width = static_cast<int>(std::lround(static_cast<float>(v.width) * sx));
    v.height = static_cast<int>(std::lround(static_cast<float>(v.height) * sy));
  }
  meshes_->draw(frame_, target_->width(), target_->height());
  frame_.insets.swap(windowInsets_);
  target_->present(width_, height_);
}

void RenderService::sceneLoaded(int /*index*/) {
  // A load runs at the end of a frame, before the front end swaps: the back buffer still holds
  // the old scene's last frame. Before the first frame there is nothing to fade from.
  if (!transition_ || !drewFrame_) return;
  drewFrame_ = false;
  transition_->keepFrame(width_, height_);
  transition_->start();
}

}  // namespace sky::render
