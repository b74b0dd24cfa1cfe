#pragma once
// SceneObject: a named, tagged node of the scene tree with a transform and components.
// It is active in the tree when it and all its parents are active; only then do its
// components get callbacks. Destroying is deferred to the end of the frame.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_kind.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sky {

class Scene;
class Engine;

// Told when the world pose of a watched object may have changed, so that a system keeping a
// copy of it (the physics world's colliders) updates only what moved.
class PoseWatch {
 public:
  virtual void poseMoved(SceneObject& obj) = 0;

 protected:
  ~PoseWatch() = default;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  // Creates a detached object; give it to Scene::add (or a parent) to bring it to life.
  static std::shared_ptr<SceneObject> make(std::string name = "Object");

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  // --- activation ---
  bool active() const { return active_; }
  bool activeInTree() const { return activeInTree_ && !destroyPending_; }
  void setActive(bool on);
  // Marks this object and its subtree for destruction at the end of the frame.
  void destroy();
  bool destroyPending() const { return destroyPending_; }
  // A root object marked this way stays, with its whole subtree, when a scene is replaced.
  void setSurvivesLoad(bool on) { survivesLoad_ = on; }
  bool survivesLoad() const { return survivesLoad_; }

  // --- hierarchy ---
  SceneObject* parent() const { return parent_; }
  SceneObject* root();
  size_t childCount() const { return children_.size(); }
  // Child look-ups see inactive children too; they return nullptr when absent.
  SceneObject* child(size_t index) const;
  SceneObject* findChild(std::string_view childName) const;
  // Index among the parent's children (or the scene's roots); -1 when detached.
  int siblingIndex() const;
  const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
  // Moves under newParent (nullptr: a root of the scene). keepWorld keeps the world pose.
  void setParent(SceneObject* newParent, bool keepWorld = true);
  // Adds a detached object (from make or a template) as the last child.
  SceneObject* addChild(std::shared_ptr<SceneObject> child);
  // "a/b#1/c" below this object (rules in object_path.h); nullptr when any step is missing.
  SceneObject* findPath(std::string_view path) const;
  // Names from the root joined by '/'.
  std::string path() const;

  Scene* scene() const { return scene_; }
  Engine& engine() const;

  // --- transform (local) ---
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p);
  void setLocalRotation(const Quat& q);
  void setLocalScale(const Vec3& s);
  Vec3 localEulerAngles() const { return math::toEuler(localRotation_); }
  void setLocalEulerAngles(const Vec3& e) { setLocalRotation(math::euler(e)); }

  // --- transform (world) ---
  // Inline: scripts read poses thousands of times a frame, mostly clean ones.
  Vec3 position() const {
    updateWorld();
    return worldPosition_;
  }
  Quat rotation() const {
    updateWorld();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    updateWorld();
    return worldScale_;
  }
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  Vec3 eulerAngles() const { return math::toEuler(rotation()); }
  void setEulerAngles(const Vec3& e) { setRotation(math::euler(e)); }
  Vec3 forward() const { return rotation() * math::kForward; }
  Vec3 up() const { return rotation() * math::kUp; }
  Vec3 right() const { return rotation() * math::kRight; }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  // Rotates by deg about an axis given in own (local) axes.
  void rotateLocal(const Vec3& axis, float deg);
  // Rotates about a world axis through a world point.
  void rotateAround(const Vec3& point, const Vec3& axis, float deg);
  void lookAt(const Vec3& worldTarget, const Vec3& up = math::kUp);
  // Bumps whenever the world pose of this object may have changed (physics sync reads it).
  uint64_t poseVersion() const { return poseVersion_; }
  // One watcher at a time, told whenever poseVersion bumps (nullptr: none).
  void setPoseWatch(PoseWatch* watch) { poseWatch_ = watch; }
  PoseWatch* poseWatch() const { return poseWatch_; }

  // --- components ---
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    c->setFrameCallbacks(frameCallbacksOf<T>());
    T* raw = c.get();
    attachComponent(std::move(c));
    return raw;
  }
  Component* attachComponent(std::shared_ptr<Component> c);
  template <class T>
  T* getComponent() const {
    for (const auto& c : components_) {
      if (T* t = componentAs<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (auto* t = getComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeInTree()) continue;
      if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  Component* getComponent(std::string_view typeName) const;
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class Scene;
  // The world pose changes; `turned`: its world rotation or scale may change too, not only
  // where it stands. Either way every child's world pose goes with it.
  void markPoseDirty(bool turned = true);
  void updateWorld() const {
    if (worldDirty_) recomputeWorld();
  }
  void recomputeWorld() const;
  void setSceneRecursive(Scene* s);
  void refreshActiveInTree();
  void collectSubtree(std::vector<SceneObject*>& out);
  void markDestroyRecursive();

  // The pose first, with what a move walks (the parent, the children) and what every call to
  // a component checks (the active flags), so that these touch a few cache lines and not the
  // name and tag.
  bool active_ = true;
  bool activeInTree_ = false;  // cached: own flag, parents' flags, and being in a scene
  bool destroyPending_ = false;
  bool survivesLoad_ = false;
  // What of the world pose is stale. A moved parent that kept its rotation (a car on a
  // straight) leaves its children's rotation and their offset from it as they were.
  mutable bool worldDirty_ = true;   // anything; the subtree below is stale too
  mutable bool turnDirty_ = true;    // the world rotation and scale (and so the offset); likewise
  mutable bool offsetDirty_ = true;  // the offset alone: the local position changed
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 offset_{0.0f};  // the local position turned and scaled into the world, off the parent
  Vec3 localScale_{1.0f};
  mutable Vec3 worldScale_{1.0f};
  uint64_t poseVersion_ = 0;
  PoseWatch* poseWatch_ = nullptr;
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;

  std::string name_;
  std::string tag_ = "Untagged";
  Scene* scene_ = nullptr;
  std::vector<std::shared_ptr<Component>> components_;
  mutable size_t treeOrder_ = 0;  // position in a walk of the whole scene, kept by Scene
};

}  // namespace sky
