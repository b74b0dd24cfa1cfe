#include "platform/adnet/ui_overlay_host.h"

#include "platform/adnet/ad_artwork.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace sky {

namespace {
// A strip the full width at the top or bottom, or 320 wide at a corner or the centre.
void placeBanner(SceneObject& o, const std::string& pos, float height) {
  const float w = 320.0f;
  if (pos == "bottom" || pos == "bottom-center") {
    placeAdRect(o, {0, 0}, {1, 0}, {0.5f, 0}, {0, height}, {0, 0});
  } else if (pos == "top-left") {
    placeAdRect(o, {0, 1}, {0, 1}, {0, 1}, {w, height}, {0, 0});
  } else if (pos == "top-right") {
    placeAdRect(o, {1, 1}, {1, 1}, {1, 1}, {w, height}, {0, 0});
  } else if (pos == "bottom-left") {
    placeAdRect(o, {0, 0}, {0, 0}, {0, 0}, {w, height}, {0, 0});
  } else if (pos == "bottom-right") {
    placeAdRect(o, {1, 0}, {1, 0}, {1, 0}, {w, height}, {0, 0});
  } else if (pos == "center") {
    placeAdRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w, height}, {0, 0});
  } else {  // top, top-center, custom
    placeAdRect(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, height}, {0, 0});
  }
}
}  // namespace

UiOverlayHost::~UiOverlayHost() {
  if (SceneObject* c = canvas_.get()) c->destroy();
}

SceneObject* UiOverlayHost::ensureCanvas() {
  // A canvas already waiting to be destroyed is replaced, since new children put under it would go
  // with it.
  if (SceneObject* c = canvas_.get(); c != nullptr && !c->destroyPending()) return c;
  SceneObject* c = engine_.scene().create("AdOverlay");
  c->setSurvivesLoad(true);
  c->addComponent<Canvas>()->sortOrder = kSortOrder;
  canvas_ = refTo(c);
  return c;
}

void UiOverlayHost::rebuild() {
  // Ad objects may outlive the engine they were shown in; such an engine is not touched.
  if (Engine::current() != &engine_) return;
  const auto open = overlays();
  const auto strips = banners();
  SceneObject* existing = canvas_.get();
  if (existing == nullptr && open.empty() && strips.empty()) return;
  SceneObject* root = ensureCanvas();
  // Rebuilt whole on every change: there are at most a few objects.
  for (const auto& child : root->children()) child->destroy();
  std::weak_ptr<UiOverlayHost> weak = weak_from_this();

  for (const auto& b : strips) {
    if (!b.visible) continue;
    SceneObject* s = engine_.scene().create("Banner_" + b.network, root);
    placeBanner(*s, b.position, b.height);
    s->addComponent<Image>()->color = adColour(adCreativeFor(b.network).background);
    drawBannerAd(engine_.scene(), *s, b.network, b.height);
  }
  for (const auto& o : open) {
    SceneObject* ad = engine_.scene().create("Ad_" + o.network, root);
    placeAdRect(*ad, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ad->addComponent<Image>()->color = adColour(adCreativeFor(o.network).background);
    drawFullScreenAd(engine_.scene(), *ad, o.network, o.kind);
    const int id = o.id;
    ad->addComponent<Button>()->onClick.add([weak, id] {
      if (auto h = weak.lock()) h->act(id, AdAction::Click);
    });
    SceneObject* close = engine_.scene().create("AdClose", ad);
    placeAdRect(*close, {1, 1}, {1, 1}, {1, 1}, {80, 80}, {-20, -20});
    // Created last, so it is drawn over the ad's face and nothing covers it.
    close->addComponent<Image>()->color = {0.106f, 0.125f, 0.188f, 0.85f};
    auto* closeText = close->addComponent<TextLabel>();
    closeText->text = "Close";
    closeText->fontSize = 20;
    closeText->color = {1, 1, 1, 1};
    close->addComponent<Button>()->onClick.add([weak, id] {
      if (auto h = weak.lock()) h->act(id, AdAction::CloseButton);
    });
  }
}

}  // namespace sky
