#pragma once
// The overlay host drawn with real UI objects: one canvas above everything (high sortOrder,
// kept across scene loads) holding each open full-screen ad, with its close button, and the
// banner strips. A tap on the ad is a click; a tap on "AdClose" closes it.
#include <memory>

#include "platform/adnet/ad_overlay.h"
#include "platform/core/ref.h"

namespace sky {

class Engine;
class SceneObject;

class UiOverlayHost : public AdOverlayStack, public std::enable_shared_from_this<UiOverlayHost> {
 public:
  static constexpr int kSortOrder = 1000;
  explicit UiOverlayHost(Engine& engine) : engine_(engine) {}
  ~UiOverlayHost() override;

  // The canvas object, or nullptr before anything was shown.
  SceneObject* canvas() const { return canvas_.get(); }

 protected:
  void overlaysChanged() override { rebuild(); }
  void bannersChanged() override { rebuild(); }

 private:
  void rebuild();
  SceneObject* ensureCanvas();
  Engine& engine_;
  Ref<SceneObject> canvas_;
};

}  // namespace sky
