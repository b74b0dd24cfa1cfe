/*
 * Keeps the open ads and banners as plain lists and calls a hook after changes, so a drawing host
 * can follow. Overlays are ordered by opening, the last being the top one, and user actions reach
 * the ad's owner through the callback stored with it. Overlays and banners draw ids from one
 * counter, so an id belongs to one or the other.
 */
#include "platform/adnet/ad_overlay.h"

#include <algorithm>

namespace sky {

bool AdOverlayHost::closeTop(AdAction how) {
  const auto list = overlays();
  if (list.empty()) return false;
  // A click would leave the overlay open, so it is turned into the close button here.
  return act(list.back().id, how == AdAction::Click ? AdAction::CloseButton : how);
}

int AdOverlayStack::open(const std::string& network, const std::string& kind, ActionFn onAction) {
  const int id = nextId_++;
  open_.push_back(Open{AdOverlayInfo{id, network, kind}, std::move(onAction)});
  overlaysChanged();
  return id;
}

bool AdOverlayStack::act(int id, AdAction action) {
  auto it = std::find_if(open_.begin(), open_.end(), [&](const Open& o) { return o.info.id == id; });
  if (it == open_.end()) return false;
  ActionFn fn = it->onAction;  // the handler may open or close overlays
  if (action != AdAction::Click) {
    // The overlay goes before the handler runs, so the handler sees the stack without it. A click
    // skips this and may be repeated.
    open_.erase(it);
    overlaysChanged();
  }
  if (fn) fn(action);
  return true;
}

void AdOverlayStack::dismiss(int id) {
  const auto before = open_.size();
  std::erase_if(open_, [&](const Open& o) { return o.info.id == id; });
  if (open_.size() != before) overlaysChanged();
}

std::vector<AdOverlayInfo> AdOverlayStack::overlays() const {
  std::vector<AdOverlayInfo> out;
  for (const auto& o : open_) out.push_back(o.info);
  return out;
}

int AdOverlayStack::addBanner(const std::string& network, const std::string& position,
                              float height) {
  const int id = nextId_++;
  // A banner starts hidden until setBannerVisible shows it.
  banners_.push_back(AdBannerInfo{id, network, position, height, false});
  bannersChanged();
  return id;
}

void AdOverlayStack::setBannerVisible(int id, bool visible) {
  for (auto& b : banners_) {
    if (b.id == id && b.visible != visible) {
      b.visible = visible;
      bannersChanged();
    }
  }
}

void AdOverlayStack::setBannerPosition(int id, const std::string& position) {
  for (auto& b : banners_) {
    if (b.id == id) {
      b.position = position;
      bannersChanged();
    }
  }
}

void AdOverlayStack::removeBanner(int id) {
  const auto before = banners_.size();
  std::erase_if(banners_, [&](const AdBannerInfo& b) { return b.id == id; });
  if (banners_.size() != before) bannersChanged();
}

std::vector<AdBannerInfo> AdOverlayStack::banners() const { return banners_; }

}  // namespace sky
