/*
 * Holds a scene's object tree and drives component callbacks as parts of it are added, switched,
 * replaced or destroyed. New trees are linked in first and then go through activateComponent,
 * which runs onCreate once, onEnable on each activation, and queues onFirstFrame for
 * runFirstFrames. Destruction is deferred: queueDestroy stores the object and flushDestroys tears
 * it down. Call lists and the tree numbering behind tag and component look-ups are caches, redone
 * when orderDirty_ or treeOrderDirty_ is set. Callbacks can change the scene in the middle of this
 * work, so lists are copied and states tested again around them.
 */
#include "platform/core/scene.h"

#include <algorithm>
#include <atomic>

#include "platform/core/engine.h"
#include "platform/core/object_path.h"

namespace sky {

Scene::~Scene() { clear(); }

// The root must not be null and must already be detached, as nothing here unlinks it from an
// earlier parent. Linking comes before activationChanged so that callbacks find the tree in place.
SceneObject* Scene::add(std::shared_ptr<SceneObject> root, SceneObject* parent) {
  SceneObject* raw = root.get();
  if (parent != nullptr) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(root));
  } else {
    raw->parent_ = nullptr;
    roots_.push_back(std::move(root));
  }
  raw->setSceneRecursive(this);
  raw->markPoseDirty();
  activationChanged(raw);  // redoes the call lists when the tree brings callbacks
  return raw;
}

SceneObject* Scene::create(std::string name, SceneObject* parent) {
  return add(SceneObject::make(std::move(name)), parent);
}

namespace {
// Parents come before their children and siblings keep their order. With activeOnly, an inactive
// object hides its whole subtree.
void walk(const std::vector<std::shared_ptr<SceneObject>>& list, bool activeOnly,
          std::vector<SceneObject*>& out) {
  for (const auto& o : list) {
    if (activeOnly && !o->activeInTree()) continue;
    out.push_back(o.get());
    walk(o->children(), activeOnly, out);
  }
}

// Whether a walk of the active tree reaches obj. Its own activeInTree() is not enough: an
// object added under (or moved below) one already marked for destruction keeps its own flags,
// but the walk stops at the marked one.
bool reachedByWalk(const SceneObject& obj) {
  if (!obj.activeInTree()) return false;
  for (const SceneObject* p = obj.parent(); p != nullptr; p = p->parent()) {
    if (!p->activeInTree()) return false;
  }
  return true;
}

bool hasFrameCallbacks(const SceneObject* obj) {
  return std::any_of(obj->components().begin(), obj->components().end(),
                     [](const auto& c) { return c->frameCallbacks() != 0; });
}

template <class Pred>
SceneObject* firstActive(const std::vector<std::shared_ptr<SceneObject>>& list, Pred&& pred) {
  for (const auto& o : list) {
    if (!o->activeInTree()) continue;
    if (pred(*o)) return o.get();
    if (SceneObject* hit = firstActive(o->children(), pred)) return hit;
  }
  return nullptr;
}
}  // namespace

std::vector<SceneObject*> Scene::activeObjects() const {
  std::vector<SceneObject*> out;
  walk(roots_, true, out);
  return out;
}

std::vector<SceneObject*> Scene::allObjects() const {
  std::vector<SceneObject*> out;
  walk(roots_, false, out);
  return out;
}

SceneObject* Scene::find(std::string_view name) const {
  return firstActive(roots_, [&](const SceneObject& o) { return o.name() == name; });
}

// The first active object in tree order with the tag is the active one numbered lowest.
SceneObject* Scene::findWithTag(std::string_view tag) const {
  const auto it = byTag_.find(tag);
  if (it == byTag_.end()) return nullptr;
  renumber();
  SceneObject* best = nullptr;
  for (SceneObject* o : it->second) {
    // The number is compared first because it is cheap, while reachedByWalk climbs to the root.
    if ((best == nullptr || o->treeOrder_ < best->treeOrder_) && reachedByWalk(*o)) best = o;
  }
  return best;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  const auto it = byTag_.find(tag);
  if (it == byTag_.end()) return out;
  renumber();
  for (SceneObject* o : it->second) {
    if (reachedByWalk(*o)) out.push_back(o);
  }
  std::sort(out.begin(), out.end(),
            [](const SceneObject* a, const SceneObject* b) { return a->treeOrder_ < b->treeOrder_; });
  return out;
}

// Numbers the tree parent first with an explicit stack. Children are pushed in reverse so the
// first one is popped first: roots A (children B, C) and D get A=0, B=1, C=2, D=3.
void Scene::renumber() const {
  if (!treeOrderDirty_) return;
  treeOrderDirty_ = false;
  size_t next = 0;
  std::vector<SceneObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->treeOrder_ = next++;
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
  // The sorted lists were ordered by the old numbers.
  for (auto& index : indexes_) {
    if (index) index->sortedDirty = true;
  }
}

// A strict order (never true for a component and itself): std::sort may compare an element
// with itself and, given true, runs past the end of the range.
bool Scene::treeBefore(const Component* a, const Component* b) const {
  if (a == b) return false;
  const SceneObject* oa = a->object_;
  const SceneObject* ob = b->object_;
  // Compares the numbers as they stand, so renumber must have run since the last structure change;
  // indexed does this before it sorts.
  if (oa != ob) return oa->treeOrder_ < ob->treeOrder_;
  for (const auto& c : oa->components()) {
    if (c.get() == a) return true;
    if (c.get() == b) return false;
  }
  return false;
}

// Slots are shared by all scenes: each set of kinds asked for through indexedComponents takes one
// number for the whole program, and every scene uses it as the position in its own indexes_.
size_t Scene::nextIndexSlot() {
  static std::atomic<size_t> counter{0};
  return counter++;
}

std::vector<Component*> Scene::indexed(size_t slot, ComponentPick pick) const {
  if (indexes_.size() <= slot) indexes_.resize(slot + 1);
  auto& index = indexes_[slot];
  if (!index) {
    index = std::make_unique<ComponentIndex>();
    index->pick = pick;
    // The first request scans inactive objects too. Activity is tested only when results are
    // copied out, so switching an object on or off needs no change to the index.
    for (SceneObject* o : allObjects()) {
      for (const auto& c : o->components()) {
        if (pick(c.get())) index->members.insert(c.get());
      }
    }
  }
  // Must come before the sortedDirty test, because renumbering is what marks the sorted lists as
  // stale.
  renumber();
  if (index->sortedDirty) {
    index->sorted.assign(index->members.begin(), index->members.end());
    std::sort(index->sorted.begin(), index->sorted.end(),
              [this](const Component* a, const Component* b) { return treeBefore(a, b); });
    index->sortedDirty = false;
  }
  std::vector<Component*> out;
  out.reserve(index->sorted.size());
  for (Component* c : index->sorted) {
    if (reachedByWalk(*c->object_)) out.push_back(c);
  }
  return out;
}

void Scene::indexComponent(Component* c) {
  for (auto& index : indexes_) {
    // A component already in the set is not inserted twice and does not force another sort.
    if (index && index->pick(c) && index->members.insert(c).second) index->sortedDirty = true;
  }
}

void Scene::objectJoined(SceneObject* obj) {
  byTag_[obj->tag()].insert(obj);
  for (const auto& c : obj->components()) indexComponent(c.get());
  structureChanged();
}

// The indexes hold raw pointers, so an object has to be taken out here before it or its components
// are freed. Its tag must still be the one it is filed under.
void Scene::objectLeft(SceneObject* obj) {
  if (auto it = byTag_.find(obj->tag()); it != byTag_.end()) {
    it->second.erase(obj);
    if (it->second.empty()) byTag_.erase(it);
  }
  for (auto& index : indexes_) {
    if (!index) continue;
    for (const auto& c : obj->components()) {
      if (index->members.erase(c.get()) > 0) index->sortedDirty = true;
    }
  }
  structureChanged();
}

// Expects obj to carry the new tag already; the old one is passed only to find the set it leaves.
void Scene::tagChanged(SceneObject* obj, const std::string& oldTag) {
  if (auto it = byTag_.find(oldTag); it != byTag_.end()) {
    it->second.erase(obj);
    if (it->second.empty()) byTag_.erase(it);
  }
  byTag_[obj->tag()].insert(obj);
}

SceneObject* Scene::findPath(std::string_view path) const { return findAmong(roots_, path); }

std::string Scene::pathOf(const SceneObject* obj) const {
  std::vector<std::string> segs;
  for (const SceneObject* o = obj; o != nullptr; o = o->parent()) {
    const auto& list = o->parent() != nullptr ? o->parent()->children() : roots_;
    // Counts earlier siblings of the same name: the second "Recv" has k = 1 and becomes "Recv#1",
    // while the first stays plain "Recv".
    size_t k = 0;
    for (const auto& s : list) {
      if (s.get() == o) break;
      if (s->name() == o->name()) ++k;
    }
    std::string seg = o->name();
    if (k > 0) {
      seg.push_back('#');
      seg.append(std::to_string(k));
    }
    segs.push_back(std::move(seg));
  }
  std::string out;
  for (auto it = segs.rbegin(); it != segs.rend(); ++it) {
    if (!out.empty()) out.push_back('/');
    out.append(*it);
  }
  return out;
}

std::shared_ptr<const Scene::CallOrder> Scene::order() {
  if (orderDirty_ || !order_) {
    // A new object is built instead of refilling the old one, since a caller may still be
    // iterating over the snapshot it was given. The old sizes serve as a guess for the reserve.
    auto fresh = std::make_shared<CallOrder>();
    if (order_) {
      fresh->frame.reserve(order_->frame.size());
      fresh->afterFrame.reserve(order_->afterFrame.size());
      fresh->physicsStep.reserve(order_->physicsStep.size());
    }
    for (SceneObject* o : activeObjects()) {
      for (const auto& c : o->components()) {
        Component* raw = c.get();
        const uint8_t calls = raw->frameCallbacks();
        if ((calls & kCallsFrame) != 0) fresh->frame.push_back(raw);
        if ((calls & kCallsAfterFrame) != 0) fresh->afterFrame.push_back(raw);
        if ((calls & kCallsPhysicsStep) != 0) fresh->physicsStep.push_back(raw);
      }
    }
    order_ = std::move(fresh);
    orderDirty_ = false;
  }
  return order_;
}

void Scene::activateComponent(Component* c) {
  SceneObject* o = c->object_;
  if (!o->activeInTree()) return;
  if (!c->created_) {
    // Set before the call so that a nested activation from inside onCreate does not run it again.
    c->created_ = true;
    c->onCreate();
  }
  // onCreate may have disabled the component or switched its object off, so both are tested again.
  // live_ keeps onEnable from running twice in a row.
  if (c->enabled_ && !c->live_ && o->activeInTree()) {
    c->live_ = true;
    c->onEnable();
    // onEnable may have disabled the component again. A component that has started is not queued
    // on later activations, so onFirstFrame runs once.
    if (!c->started_ && !c->firstFrameQueued_ && c->live_) {
      c->firstFrameQueued_ = true;
      firstFrameQueue_.push_back(c);
    }
  }
}

void Scene::deactivateComponent(Component* c) {
  if (c->live_) {
    c->live_ = false;
    c->onDisable();
  }
}

void Scene::activationChanged(SceneObject* subtreeRoot) {
  std::vector<SceneObject*> objs;
  subtreeRoot->collectSubtree(objs);
  std::vector<char> was(objs.size());
  // The old states are saved before the refresh; only objects whose state differs afterwards get
  // callbacks.
  for (size_t i = 0; i < objs.size(); ++i) was[i] = objs[i]->activeInTree_ ? 1 : 0;
  subtreeRoot->refreshActiveInTree();
  // Objects whose components have no per-frame callback are in none of the call lists: turning
  // them on or off (a HUD text, a waiting passenger) leaves the lists as they are.
  if (!orderDirty_ && std::any_of(objs.begin(), objs.end(), hasFrameCallbacks)) orderDirty_ = true;
  for (size_t i = 0; i < objs.size(); ++i) {
    SceneObject* o = objs[i];
    // Read inside the loop, so a callback that switches a later object is taken into account when
    // its turn comes.
    const bool now = o->activeInTree_;
    if (!was[i] && now) {
      auto comps = o->components_;  // a callback may add components
      for (auto& c : comps) {
        if (o->activeInTree()) activateComponent(c.get());
      }
    } else if (was[i] && !now) {
      auto comps = o->components_;
      for (auto& c : comps) {
        // An onDisable of an earlier component may have turned the object back on; the remaining
        // ones then stay live.
        if (!o->activeInTree_) {
          deactivateComponent(c.get());
          // Deactivating an object ends the routines of its components.
          c->stopAllRoutines();
        }
      }
    }
  }
}

void Scene::componentAdded(Component* c) {
  if (c->frameCallbacks() != 0) orderDirty_ = true;
  indexComponent(c);
  if (c->object_->activeInTree()) activateComponent(c);
}

void Scene::enabledChanged(Component* c) {
  SceneObject* o = c->object_;
  // Nothing to do on an inactive object: activateComponent reads enabled_ when the object is
  // turned on.
  if (!o->activeInTree()) return;
  if (c->enabled_) {
    activateComponent(c);
  } else {
    deactivateComponent(c);
  }
}

void Scene::queueDestroy(SceneObject* obj) {
  if (!orderDirty_) {
    std::vector<SceneObject*> objs;
    obj->collectSubtree(objs);
    if (std::any_of(objs.begin(), objs.end(), hasFrameCallbacks)) orderDirty_ = true;
  }
  // The queue shares ownership, which keeps the object alive until flushDestroys reaches it.
  destroyQueue_.push_back(obj->shared_from_this());
}

void Scene::unqueueFirstFrame(Component* c) {
  if (!c->firstFrameQueued_) return;
  firstFrameQueue_.erase(std::remove(firstFrameQueue_.begin(), firstFrameQueue_.end(), c),
                         firstFrameQueue_.end());
  c->firstFrameQueued_ = false;
}

void Scene::runFirstFrames() {
  while (!firstFrameQueue_.empty()) {
    std::vector<Component*> batch;
    // Components queued by an onFirstFrame land in the emptied member queue and are handled by the
    // next round of the loop, within the same call.
    batch.swap(firstFrameQueue_);
    for (Component* c : batch) c->firstFrameQueued_ = false;
    for (Component* c : batch) {
      // A component that is no longer live is skipped without being marked as started, so its next
      // activation queues it again.
      if (c->started_ || !c->isLive()) continue;
      c->started_ = true;
      c->onFirstFrame();
    }
  }
}

// Works in two passes: every component of the subtree is disabled and its routines stopped before
// the first onDestroy runs.
void Scene::teardown(SceneObject* obj) {
  std::vector<SceneObject*> objs;
  obj->collectSubtree(objs);
  for (SceneObject* o : objs) {
    o->destroyPending_ = true;
    auto comps = o->components_;
    for (auto& c : comps) {
      unqueueFirstFrame(c.get());
      deactivateComponent(c.get());
      c->stopAllRoutines();
    }
  }
  for (SceneObject* o : objs) {
    auto comps = o->components_;
    for (auto& c : comps) {
      // A component whose object was never active had no onCreate and so gets no onDestroy.
      if (c->created_) {
        c->created_ = false;
        c->onDestroy();
      }
      // Repeated because a callback above may have queued the component again, and the queue holds
      // raw pointers.
      unqueueFirstFrame(c.get());
    }
  }
  // The lists must not keep a component that goes; those without callbacks are in none.
  if (!orderDirty_ && std::any_of(objs.begin(), objs.end(), hasFrameCallbacks)) orderDirty_ = true;
}

void Scene::removeFromParentOrRoots(SceneObject* obj) {
  // Holds a reference, since erasing the object from its list may drop the last other one while it
  // is still used below.
  auto self = obj->shared_from_this();
  if (obj->parent_ != nullptr) {
    auto& sib = obj->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), self), sib.end());
    obj->parent_ = nullptr;
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
  }
  obj->setSceneRecursive(nullptr);
  obj->refreshActiveInTree();
}

void Scene::rootsChanged(SceneObject* obj, bool nowRoot) {
  auto self = obj->shared_from_this();
  if (nowRoot) {
    roots_.push_back(self);
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), self), roots_.end());
  }
  structureChanged();
}

void Scene::flushDestroys() {
  // Callbacks during teardown may queue more objects; the loop takes them in the same flush.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& obj : queue) {
      // If a parent and its child were both queued, parent first, the child left the scene with
      // the parent and must not be torn down twice.
      if (obj->scene_ != this) continue;  // already gone with a parent
      teardown(obj.get());
      removeFromParentOrRoots(obj.get());
    }
  }
}

void Scene::replace(std::vector<std::shared_ptr<SceneObject>> newRoots) {
  flushDestroys();
  // A copy, because removeFromParentOrRoots erases from roots_ during the loop.
  auto old = roots_;
  for (auto& r : old) {
    if (r->survivesLoad()) continue;
    teardown(r.get());
    removeFromParentOrRoots(r.get());
  }
  // Build the whole tree first, then run every onCreate and onEnable in tree order.
  std::vector<SceneObject*> added;
  for (auto& r : newRoots) {
    r->parent_ = nullptr;
    r->setSceneRecursive(this);
    r->refreshActiveInTree();
    r->markPoseDirty();
    added.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  orderDirty_ = true;
  // Collected before any callback runs. Objects that a callback adds are activated by add itself
  // and are not in this list.
  std::vector<SceneObject*> objs;
  for (SceneObject* r : added) r->collectSubtree(objs);
  for (SceneObject* o : objs) {
    if (!o->activeInTree()) continue;
    auto comps = o->components_;
    for (auto& c : comps) {
      if (o->activeInTree()) activateComponent(c.get());
    }
  }
}

void Scene::clear() {
  flushDestroys();
  // Unlike replace, this also removes the roots that survive loads.
  auto old = roots_;
  for (auto& r : old) {
    teardown(r.get());
    removeFromParentOrRoots(r.get());
  }
  roots_.clear();
  firstFrameQueue_.clear();
  order_.reset();
}

}  // namespace sky
