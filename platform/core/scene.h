#pragma once
// Scene: the roots of the loaded scene (and the objects that survive loads), global look-ups,
// the component order used by the frame loop, and the lifecycle plumbing behind activation,
// enabling and deferred destruction.
//
// Look-ups that run every frame do not walk the tree: objects are indexed by tag, and the
// components of a few kinds (canvases, cameras, looks) by kind, as they join and leave the
// scene. Tree order comes from a numbering redone only after the structure changed.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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
        if (T* t = componentAs<T>(c.get())) out.push_back(t);
      }
    }
    return out;
  }
  // Components of any of the kinds Ts on active objects, in tree order (objects in tree order,
  // components in their order) - the same list as findComponents gives, from an index the
  // scene keeps once asked for a kind. For kinds looked up every frame.
  template <class... Ts>
  std::vector<Component*> indexedComponents() const {
    static const size_t slot = nextIndexSlot();
    return indexed(slot, [](const Component* c) {
      return ((componentAs<Ts>(c) != nullptr) || ...);
    });
  }
  template <class T>
  std::vector<T*> indexedComponentsOf() const {
    std::vector<T*> out;
    for (Component* c : indexedComponents<T>()) out.push_back(static_cast<T*>(c));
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
  // The order the component indexes keep: the objects' tree order, then the order of the
  // components on one object. A strict order: false for a component and itself.
  bool treeBefore(const Component* a, const Component* b) const;
  // Every object in tree order, active or not.
  std::vector<SceneObject*> allObjects() const;
  // "A/B#1/C" from the roots (rules in object_path.h); sees inactive objects too.
  SceneObject* findPath(std::string_view path) const;
  // The path that findPath resolves back to this object.
  std::string pathOf(const SceneObject* obj) const;

  // The components of active objects, in tree order, whose class has its own onFrame,
  // onAfterFrame or onPhysicsStep. The snapshot stays valid while the scene changes; it is
  // rebuilt when the structure or activation changed.
  struct CallOrder {
    std::vector<Component*> frame;
    std::vector<Component*> afterFrame;
    std::vector<Component*> physicsStep;
  };
  std::shared_ptr<const CallOrder> order();

  // --- lifecycle plumbing (used by SceneObject and Component) ---
  void activationChanged(SceneObject* subtreeRoot);
  void componentAdded(Component* c);
  void enabledChanged(Component* c);
  void queueDestroy(SceneObject* obj);
  // The tree order is to be numbered again. The call lists are redone by whoever changes what
  // they hold: activationChanged for a subtree moved, added or switched, teardown, replace.
  void structureChanged() { treeOrderDirty_ = true; }
  void rootsChanged(SceneObject* obj, bool nowRoot);
  // An object (not its subtree) came into or went out of this scene.
  void objectJoined(SceneObject* obj);
  void objectLeft(SceneObject* obj);
  void tagChanged(SceneObject* obj, const std::string& oldTag);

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

  using ComponentPick = bool (*)(const Component*);
  struct ComponentIndex {
    ComponentPick pick = nullptr;
    std::unordered_set<Component*> members;  // in the scene, active or not
    std::vector<Component*> sorted;          // members in tree order
    bool sortedDirty = true;
  };
  static size_t nextIndexSlot();
  std::vector<Component*> indexed(size_t slot, ComponentPick pick) const;
  void indexComponent(Component* c);
  // Numbers every object in tree order, when the structure changed since the last time.
  void renumber() const;

  struct TagHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  Engine& engine_;
  std::vector<std::shared_ptr<SceneObject>> roots_;
  std::vector<std::shared_ptr<SceneObject>> destroyQueue_;
  std::vector<Component*> firstFrameQueue_;
  std::shared_ptr<CallOrder> order_;
  bool orderDirty_ = true;

  std::unordered_map<std::string, std::unordered_set<SceneObject*>, TagHash, std::equal_to<>>
      byTag_;
  // Caches that const look-ups fill in.
  mutable std::vector<std::unique_ptr<ComponentIndex>> indexes_;  // by slot; null: never asked
  mutable bool treeOrderDirty_ = true;
};

}  // namespace sky
