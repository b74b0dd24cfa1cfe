/*
 * Keeps a tree of named nodes and works out their world poses lazily. A local setter stores its
 * value and marks the subtree stale; the first world read then recomputes the node, pulling its
 * stale parents up to date first. Parents own their children through shared pointers, while
 * parent_ and scene_ are plain back pointers that are null when there is none. A node outside a
 * scene can still be edited, and calls that change structure, tag or activation tell the scene
 * only when there is one.
 */
#include "platform/core/scene_object.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/object_path.h"
#include "platform/core/scene.h"

namespace sky {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

std::shared_ptr<SceneObject> SceneObject::make(std::string name) {
  return std::make_shared<SceneObject>(std::move(name));
}

// Needs the object to be in a scene, as scene_ is null while it is detached.
Engine& SceneObject::engine() const { return scene_->engine(); }

SceneObject* SceneObject::root() {
  SceneObject* o = this;
  while (o->parent_ != nullptr) o = o->parent_;
  return o;
}

void SceneObject::setActive(bool on) {
  if (active_ == on) return;
  active_ = on;
  if (scene_ != nullptr) scene_->activationChanged(this);
}

void SceneObject::markDestroyRecursive() {
  destroyPending_ = true;
  for (auto& c : children_) c->markDestroyRecursive();
}

// Only the top object is queued. Its descendants carry the flag as well, so a later destroy() on
// one of them returns early, and activeInTree() turns false for the whole subtree at once.
void SceneObject::destroy() {
  if (destroyPending_) return;
  markDestroyRecursive();
  if (scene_ != nullptr) scene_->queueDestroy(this);
}

SceneObject* SceneObject::child(size_t index) const {
  return index < children_.size() ? children_[index].get() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view childName) const {
  for (const auto& c : children_) {
    if (c->name_ == childName) return c.get();
  }
  return nullptr;
}

int SceneObject::siblingIndex() const {
  // The children_ arm only gives the reference something to bind to when the object is detached;
  // the next line returns before it is searched.
  const auto& list = parent_ != nullptr ? parent_->children_
                     : scene_ != nullptr ? scene_->roots()
                                         : children_;
  if (parent_ == nullptr && scene_ == nullptr) return -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

SceneObject* SceneObject::addChild(std::shared_ptr<SceneObject> child) {
  SceneObject* raw = child.get();
  // In a scene, Scene::add does the linking. The code below serves detached trees only and needs a
  // non-null child.
  if (scene_ != nullptr) {
    scene_->add(std::move(child), this);
    return raw;
  }
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->markPoseDirty();
  return raw;
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_ && (newParent != nullptr || scene_ != nullptr)) return;
  for (SceneObject* p = newParent; p != nullptr; p = p->parent_) {
    if (p == this) return;  // would make a cycle
  }
  // The world pose has to be read while the old parent is still linked, since the getters compute
  // through parent_.
  const Vec3 wp = position();
  const Quat wr = rotation();
  const Vec3 ws = lossyScale();
  // The old parent may hold the only owning pointer, so this one keeps the object alive between
  // the erase and the new push_back.
  std::shared_ptr<SceneObject> self = shared_from_this();
  // Take it out of where it is.
  if (parent_ != nullptr) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
  } else if (scene_ != nullptr) {
    scene_->rootsChanged(this, false);
  }
  parent_ = newParent;
  if (newParent != nullptr) {
    newParent->children_.push_back(self);
  } else if (scene_ != nullptr) {
    scene_->rootsChanged(this, true);
  }
  if (keepWorld) {
    // These setters read the new parent's pose and not this object's stale one, so parent_ must be
    // switched first.
    setPosition(wp);
    setRotation(wr);
    const Vec3 ps = newParent != nullptr ? newParent->lossyScale() : Vec3{1.0f};
    // World scale 3 under a parent scaled by 2 gives local 1.5. An axis where the parent's scale
    // is 0 cannot be divided and takes the old world scale as its local one.
    setLocalScale({ps.x != 0.0f ? ws.x / ps.x : ws.x, ps.y != 0.0f ? ws.y / ps.y : ws.y,
                   ps.z != 0.0f ? ws.z / ps.z : ws.z});
  }
  // Needed when keepWorld is false: the local values did not change, but the parent they are
  // relative to did.
  markPoseDirty();
  if (scene_ != nullptr) {
    scene_->structureChanged();
    scene_->activationChanged(this);
  }
}

SceneObject* SceneObject::findPath(std::string_view path) const { return findBelow(*this, path); }

std::string SceneObject::path() const {
  if (scene_ != nullptr) return scene_->pathOf(this);
  std::string p = name_;
  // Builds from the leaf upwards, so "c" under "b" under "a" grows as "c", "b/c", "a/b/c".
  for (const SceneObject* o = parent_; o != nullptr; o = o->parent_) p = o->name_ + "/" + p;
  return p;
}

void SceneObject::setLocalPosition(const Vec3& p) {
  localPosition_ = p;
  // Set before the marking, which may return early when the pose is stale already. The flag stays
  // on this object, because the children's own offsets do not depend on it.
  offsetDirty_ = true;
  markPoseDirty(false);
}

void SceneObject::setLocalRotation(const Quat& q) {
  const Quat n = math::normalized(q);
  // The same rotation set again (a car's pose written back each step) turns nothing below.
  const bool turned = !math::sameBits(n, localRotation_);
  localRotation_ = n;
  markPoseDirty(turned);
}

void SceneObject::setLocalScale(const Vec3& s) {
  localScale_ = s;
  markPoseDirty();
}

// Keeps the rule that a stale object has a wholly stale subtree, which is what allows the early
// return. The version and the watcher react only to the step from clean to stale, so two moves
// with no read between them count once.
void SceneObject::markPoseDirty(bool turned) {
  // The whole subtree is as stale already, and nobody read it since.
  if (worldDirty_ && (turnDirty_ || !turned)) return;
  if (!worldDirty_) {
    worldDirty_ = true;
    ++poseVersion_;
    if (poseWatch_ != nullptr) poseWatch_->poseMoved(*this);
  }
  if (turned) turnDirty_ = true;
  for (auto& c : children_) c->markPoseDirty(turned);
}

// Only the stale parts are worked out again; each from the same inputs as before, so the
// result is the one a full recompute gives, bit for bit.
void SceneObject::recomputeWorld() const {
  // The parent is refreshed first because its cached world values are used directly below. A
  // parent that only moved costs its child one addition.
  if (parent_ != nullptr) {
    parent_->updateWorld();
    if (turnDirty_) {
      worldRotation_ = math::normalized(parent_->worldRotation_ * localRotation_);
      worldScale_ = parent_->worldScale_ * localScale_;
    }
    if (turnDirty_ || offsetDirty_) {
      offset_ = parent_->worldRotation_ * (parent_->worldScale_ * localPosition_);
    }
    worldPosition_ = parent_->worldPosition_ + offset_;
  } else {
    // offset_ is left alone for a root; linking it under a parent marks it turned, so the offset
    // is computed before it is used.
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
    worldPosition_ = localPosition_;
  }
  worldDirty_ = false;
  turnDirty_ = false;
  offsetDirty_ = false;
}

void SceneObject::setPosition(const Vec3& p) {
  if (parent_ == nullptr) {
    setLocalPosition(p);
    return;
  }
  // Undoes the parent's translation, rotation and scale in that order. With an unrotated parent at
  // x = 10 scaled by 2, world x = 14 becomes (14 - 10) / 2 = 2. An axis with parent scale 0 gets
  // 0, as no local value could reach the target.
  const Vec3 ps = parent_->lossyScale();
  const Vec3 local = glm::inverse(parent_->rotation()) * (p - parent_->position());
  setLocalPosition({ps.x != 0.0f ? local.x / ps.x : 0.0f, ps.y != 0.0f ? local.y / ps.y : 0.0f,
                    ps.z != 0.0f ? local.z / ps.z : 0.0f});
}

void SceneObject::setRotation(const Quat& q) {
  if (parent_ == nullptr) {
    setLocalRotation(q);
    return;
  }
  setLocalRotation(glm::inverse(parent_->rotation()) * q);
}

Vec3 SceneObject::transformPoint(const Vec3& local) const {
  return position() + rotation() * (lossyScale() * local);
}

Vec3 SceneObject::inverseTransformPoint(const Vec3& world) const {
  const Vec3 s = lossyScale();
  const Vec3 l = glm::inverse(rotation()) * (world - position());
  return {s.x != 0.0f ? l.x / s.x : 0.0f, s.y != 0.0f ? l.y / s.y : 0.0f,
          s.z != 0.0f ? l.z / s.z : 0.0f};
}

void SceneObject::rotateLocal(const Vec3& axis, float deg) {
  // Multiplying on the right turns about the object's own axes; rotateAround multiplies on the
  // left to turn about world axes.
  setLocalRotation(localRotation_ * math::angleAxis(deg, axis));
}

void SceneObject::rotateAround(const Vec3& point, const Vec3& axis, float deg) {
  const Quat q = math::angleAxis(deg, axis);
  setPosition(point + q * (position() - point));
  setRotation(q * rotation());
}

void SceneObject::lookAt(const Vec3& worldTarget, const Vec3& upAxis) {
  setRotation(math::lookRotation(worldTarget - position(), upAxis, rotation()));
}

Component* SceneObject::attachComponent(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  // The owner is set before the scene hears of the component, so the scene can already reach the
  // object from it.
  raw->object_ = this;
  components_.push_back(std::move(c));
  if (scene_ != nullptr) scene_->componentAdded(raw);
  return raw;
}

Component* SceneObject::getComponent(std::string_view typeName) const {
  for (const auto& c : components_) {
    if (c->typeName() == typeName) return c.get();
  }
  return nullptr;
}

void SceneObject::setTag(std::string t) {
  if (t == tag_) return;
  // The old tag is kept for the scene, because the object already answers with the new one when
  // tagChanged runs.
  std::string old = std::move(tag_);
  tag_ = std::move(t);
  if (scene_ != nullptr) scene_->tagChanged(this, old);
}

void SceneObject::setSceneRecursive(Scene* s) {
  if (scene_ != s) {
    // The old scene is told while scene_ still points to it, and the new one after the switch. The
    // walk goes on below even when this object was in s already.
    if (scene_ != nullptr) scene_->objectLeft(this);
    scene_ = s;
    if (s != nullptr) s->objectJoined(this);
  }
  for (auto& c : children_) c->setSceneRecursive(s);
}

void SceneObject::refreshActiveInTree() {
  // Uses the parent's cached flag, so a refresh must start where the parent is up to date and go
  // downwards.
  activeInTree_ = active_ && scene_ != nullptr &&
                  (parent_ == nullptr || parent_->activeInTree_);
  for (auto& c : children_) c->refreshActiveInTree();
}

void SceneObject::collectSubtree(std::vector<SceneObject*>& out) {
  // Parents come before their children, and out is appended to without being cleared.
  out.push_back(this);
  for (auto& c : children_) c->collectSubtree(out);
}

}  // namespace sky
