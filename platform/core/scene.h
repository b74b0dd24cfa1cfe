#pragma once
// Scene: the roots of the loaded scene (and the objects that survive loads), global look-ups,
// the component order used by the frame loop, and the lifecycle plumbing behind activation,
// enabling and deferred destruction.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_object.h"

namespace sky {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // Adopts a detached tree as the last root (or under parent) and runs the onCreate and
  // onEnable of everything in it that is active, before returning.
  SceneObject* add(std::shared_ptr<SceneObject> root, SceneObject* parent = nullptr);
  // Shorthand: a new empty object.
  SceneObject* create(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::shared_ptr<SceneObject>>& roots() const { return roots_; }

  // Global look-ups: active objects only, in tree order.
  SceneObject* find(std::string_view name) const;
  SceneObject* findWithTag(std::string_view tag) const;
  std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  std::vector<T*> findComponents() const {
    std::vector<T*> out;
    for (SceneObject* o : activeObjects()) {
      for (const auto& c : o->components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  template <class T>
  T* findComponent() const {
    for (SceneObject* o : activeObjects()) {
      if (auto* t = o->getComponent<T>()) return t;
    }
    return nullptr;
  }
  std::vector<SceneObject*> activeObjects() const;
  // Every object in tree order, active or not.
  std::vector<SceneObject*> allObjects() const;
  // "A/B#1/C" from the roots: names joined by '/', "#i" picks the i-th of that name (0-based).
  // Sees inactive objects too.
  SceneObject* findPath(std::string_view path) const;
  // The path that findPath resolves back to this object.
  std::string pathOf(const SceneObject* obj) const;

  // Components of active objects in tree order. The snapshot stays valid while the scene
  // changes; it is rebuilt when the structure or activation changed.
  std::shared_ptr<const std::vector<Component*>> order();

  // --- lifecycle plumbing (used by SceneObject and Component) ---
  void activationChanged(SceneObject* subtreeRoot);
  void componentAdded(Component* c);
  void enabledChanged(Component* c);
  void queueDestroy(SceneObject* obj);
  void structureChanged() { orderDirty_ = true; }
  void rootsChanged(SceneObject* obj, bool nowRoot);

  // Runs pending onFirstFrames (also for components that became live while running them).
  void runFirstFrames();
  // End of frame: tears down objects marked for destruction.
  void flushDestroys();
  // Replaces every root that does not survive loads with newRoots.
  void replace(std::vector<std::shared_ptr<SceneObject>> newRoots);
  // Tears down everything (engine shutdown).
  void clear();

 private:
  void activateComponent(Component* c);
  void deactivateComponent(Component* c);
  void teardown(SceneObject* obj);
  void unqueueFirstFrame(Component* c);
  void removeFromParentOrRoots(SceneObject* obj);

  Engine& engine_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
  std::vector<Component*> firstFrameQueue_;
  std::shared_ptr<std::vector<Component*>> order_;
  bool orderDirty_ = true;
};

}  // namespace sky
