/*
 * Turns the lists of open ads and banners into UI objects under a single canvas. A change to
 * either list leads to rebuild(), which destroys the canvas's children and creates new ones from
 * the current lists. Taps go the other way: each button holds an ad's id and a weak pointer to the
 * host, and reports through act().
 */
#include "platform/adnet/ui_overlay_host.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_rect.h"

namespace sky {

namespace {
// Size is added to the span between the anchors: {0, 0} to {1, 0} with size {0, 50} is a
// full-width strip 50 high.
UiRect* placeRect(SceneObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 pos) {
  auto* r = o.addComponent<UiRect>();
  r->anchorMin = anchorMin;
  r->anchorMax = anchorMax;
  r->pivot = pivot;
  r->sizeDelta = size;
  r->anchoredPosition = pos;
  return r;
}

// A strip the full width at the top or bottom, or 320 wide at a corner or the centre.
void placeBanner(SceneObject& o, const std::string& pos, float height) {
  const float w = 320.0f;
  if (pos == "bottom" || pos == "bottom-center") {
    placeRect(o, {0, 0}, {1, 0}, {0.5f, 0}, {0, height}, {0, 0});
  } else if (pos == "top-left") {
    placeRect(o, {0, 1}, {0, 1}, {0, 1}, {w, height}, {0, 0});
  } else if (pos == "top-right") {
    placeRect(o, {1, 1}, {1, 1}, {1, 1}, {w, height}, {0, 0});
  } else if (pos == "bottom-left") {
    placeRect(o, {0, 0}, {0, 0}, {0, 0}, {w, height}, {0, 0});
  } else if (pos == "bottom-right") {
    placeRect(o, {1, 0}, {1, 0}, {1, 0}, {w, height}, {0, 0});
  } else if (pos == "center") {
    placeRect(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {w, height}, {0, 0});
  } else {  // top, top-center, custom
    placeRect(o, {0, 1}, {1, 1}, {0.5f, 1}, {0, height}, {0, 0});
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
  // With no canvas and nothing to draw, none is created. An existing canvas goes on even with
  // empty lists, so that its old children are removed.
  if (existing == nullptr && open.empty() && strips.empty()) return;
  SceneObject* root = ensureCanvas();
  // Rebuilt whole on every change: there are at most a few objects.
  for (const auto& child : root->children()) child->destroy();
  // Weak, because a strong pointer in the button handlers would keep the host alive for as long as
  // its own buttons exist.
  std::weak_ptr<UiOverlayHost> weak = weak_from_this();

  for (const auto& b : strips) {
    if (!b.visible) continue;
    SceneObject* s = engine_.scene().create("Banner_" + b.network, root);
    placeBanner(*s, b.position, b.height);
    s->addComponent<Image>()->color = {0.95f, 0.85f, 0.3f, 1.0f};
    auto* label = s->addComponent<TextLabel>();
    label->text = "Ad: " + b.network;
  }
  for (const auto& o : open) {
    SceneObject* ad = engine_.scene().create("Ad_" + o.network, root);
    placeRect(*ad, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ad->addComponent<Image>()->color = {0.1f, 0.1f, 0.15f, 1.0f};
    ad->addComponent<TextLabel>()->text = o.network + " " + o.kind;
    // Copied out because the handlers run after this loop's element is gone.
    const int id = o.id;
    ad->addComponent<Button>()->onClick.add([weak, id] {
      if (auto h = weak.lock()) h->act(id, AdAction::Click);
    });
    SceneObject* close = engine_.scene().create("AdClose", ad);
    // Anchor and pivot are both the top right corner, so the 80 by 80 button sits 20 in from the
    // top and right edges.
    placeRect(*close, {1, 1}, {1, 1}, {1, 1}, {80, 80}, {-20, -20});
    close->addComponent<Image>()->color = {1, 1, 1, 1};
    close->addComponent<TextLabel>()->text = "Close";
    close->addComponent<Button>()->onClick.add([weak, id] {
      if (auto h = weak.lock()) h->act(id, AdAction::CloseButton);
    });
  }
}

}  // namespace sky
