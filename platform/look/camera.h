#pragma once
// Camera: a view the renderer can draw from, looking along its object's forward. A camera is
// active while it is live (enabled on an active object); turning views means activating and
// deactivating their objects. With several live, the highest depth wins, then the last in
// tree order. A camera given a screen area (a UI object) is an inset: it is never the main
// view, and the renderer draws it over the main view inside that object's rect while both
// are live.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sky {

template <class T>
class TypeBuilder;
class Scene;

class Camera : public Component {
 public:
  float fov = 60.0f;     // vertical, degrees
  float nearClip = 0.3f; // metres
  float farClip = 1000.0f;
  float depth = 0.0f;
  Ref<SceneObject> screenArea;  // set: an inset drawn in this UI object's rect

  bool isInset() const { return screenArea.get() != nullptr; }

  bool isActive() const { return isLive(); }

  static void reflect(TypeBuilder<Camera>& t);
};

// The main view: the camera the renderer draws from, or nullptr when none is live (insets
// never count).
Camera* activeCamera(const Scene& scene);
// The same choice among known cameras (in tree order; empty references are skipped), for
// scripts that look every frame and should not search the scene each time.
Camera* activeCameraAmong(const std::vector<Ref<Camera>>& cameras);
// Every camera of the scene, live or not, in tree order.
std::vector<Ref<Camera>> allCameras(const Scene& scene);

}  // namespace sky
