#pragma once
// Layout rules a screen must keep at any window size, checked through the UI tree as drawn:
// no two reachable buttons overlap, each lies inside the screen, a dialog's buttons lie inside
// its panel, and nothing reachable and no text lies in the banner's strip at the top.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/adnet/ad_overlay.h"
#include "platform/core/scene.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"

namespace sky::test {

// The height in screen pixels of the banners shown at the top edge now (0 when none shows).
inline float bannerStrip(const AdOverlayHost& ads, const UiLayer& ui) {
  float strip = 0.0f;
  for (const AdBannerInfo& b : ads.banners()) {
    if (b.visible && b.position.rfind("top", 0) == 0) {
      strip = std::max(strip, b.height * ui.scale());
    }
  }
  return strip;
}

inline bool underAds(const SceneObject* o) {
  for (; o != nullptr; o = o->parent()) {
    if (o->name() == "AdOverlay") return true;
  }
  return false;
}

inline std::string describe(const ScreenRect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h)) +
         ")";
}

inline bool within(const ScreenRect& inner, const ScreenRect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.w <= outer.x + outer.w + slack &&
         inner.y + inner.h <= outer.y + outer.h + slack;
}

// The reachable buttons of the game's own UI (the ads' overlays are the networks' business).
inline std::vector<UiItem> reachableButtons(const UiLayer& ui) {
  std::vector<UiItem> out;
  for (UiItem& item : ui.interactables()) {
    if (item.reachable && !underAds(item.object)) out.push_back(std::move(item));
  }
  return out;
}

// One line per broken rule; `strip` is the banner's height in screen pixels.
inline std::vector<std::string> layoutFaults(const Scene& scene, const UiLayer& ui, float strip) {
  std::vector<std::string> faults;
  const Vec2 size = ui.screenSize();
  const ScreenRect screen{0.0f, 0.0f, size.x, size.y};
  const ScreenRect banner{0.0f, 0.0f, size.x, strip};
  const auto buttons = reachableButtons(ui);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const UiItem& a = buttons[i];
    const std::string name = scene.pathOf(a.object);
    if (!within(a.rect, screen)) faults.push_back(name + " leaves the screen " + describe(a.rect));
    if (strip > 0.0f && a.rect.overlaps(banner)) {
      faults.push_back(name + " lies in the banner strip " + describe(a.rect));
    }
    for (const SceneObject* p = a.object->parent(); p != nullptr; p = p->parent()) {
      if (p->name() != "Panel") continue;
      const auto panel = ui.screenRect(*p);
      if (panel && !within(a.rect, *panel)) {
        faults.push_back(name + " sticks out of its panel " + describe(a.rect));
      }
      break;
    }
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      if (a.rect.overlaps(buttons[j].rect)) {
        faults.push_back(name + " overlaps " + scene.pathOf(buttons[j].object));
      }
    }
  }
  if (strip > 0.0f) {
    for (const UiNode& n : ui.drawList()) {
      const auto* label = n.object->getComponent<TextLabel>();
      if (label == nullptr || label->text.empty() || underAds(n.object)) continue;
      if (n.rect.overlaps(banner)) {
        faults.push_back(scene.pathOf(n.object) + " (\"" + label->text +
                         "\") lies in the banner strip");
      }
    }
  }
  return faults;
}

}  // namespace sky::test
