// One physics step: scene to Bullet, the step, Bullet to scene, then contacts and triggers.
#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/physics/internal/world_impl.h"

namespace sky::physics_detail {

namespace {
// A solid pair touches while a point is nearer than this (Bullet keeps points up to 0.02 m
// apart); triggers need a real overlap (distance below 0).
constexpr float kTouch = 0.01f;

bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
         a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}
}  // namespace

void WorldImpl::syncWatched(Watch& w) {
  SceneObject* o = w.object;
  if (o->poseVersion() == w.seen) return;
  ColliderNode* n = w.node;
  (void)o->position();  // clean the cached pose so the next change bumps the version again
  w.seen = n->seenVersion = o->poseVersion();
  // On its body's own object (a car's trigger) no move changes the owner: adding or removing
  // a body redoes ownership.
  const bool onOwnBody = n->body != nullptr && o == n->body->object;
  if (!onOwnBody && resolveOwner(n) != n->body) {
    rebuild.push_back(n);  // moved under another body (or out from under one)
    return;
  }
  const Placement p = n->inCompound ? bodyPlacement(n) : lonePlacement(n);
  if (p.scale != n->builtScale) {
    rebuild.push_back(n);
    return;
  }
  if (!n->inCompound) {
    placeLone(n, p);
    if (n->body == nullptr) {
      world->updateSingleAabb(n->lone.get());  // asleep: do it now
      rays.refreshFixed(n->lone.get());
    }
    return;
  }
  const btTransform t = toBt(p.position, p.rotation);
  if (sameTransform(t, n->localToBody)) return;
  btCompoundShape& cs = *n->body->compound;
  for (int i = 0; i < cs.getNumChildShapes(); ++i) {
    if (cs.getChildShape(i) == n->shape.get()) {
      cs.updateChildTransform(i, t);
      break;
    }
  }
  n->localToBody = t;
  markMassDirty(n->body);
  refreshShape(n->body);
}

void WorldImpl::placeLone(ColliderNode* n, const Placement& p) {
  btTransform t(n->lone->getWorldTransform().getBasis(), toBt(p.position));
  n->loneRotation.apply(t.getBasis(), p.rotation);
  n->lone->setWorldTransform(t);
}

void WorldImpl::refreshBodyLists() {
  bodyListsStale = false;
  dynamicBodies.clear();
  outside.clear();
  for (auto& bp : bodies) {
    BodyNode* b = bp.get();
    if (!b->kinematic) {
      dynamicBodies.push_back(b);
    } else if (b->outOfWorld()) {
      outside.push_back(b);
    }
  }
}

void WorldImpl::syncBeforeStep(float dt) {
  flush();
  for (auto& bp : bodies) {
    BodyNode* b = bp.get();
    SceneObject* o = b->object;
    if (o->poseVersion() != b->seenVersion) {
      // Moved by a script (or, for a kinematic body, by its mover): the object leads.
      b->seenVersion = o->poseVersion();
      if (b->kinematic) {
        // Built in place: a pose built aside and copied in costs a stall on every car.
        btTransform& pose = b->motion.pose;
        pose.setOrigin(toBt(o->position()));
        b->poseRotation.apply(pose.getBasis(), o->rotation());
      } else {
        // Keeps the velocities, so setting the rotation every step does not fight the solver.
        b->body->setCenterOfMassTransform(toBt(o->position(), o->rotation()));
      }
      // Its solid parts on its own object (a car's box) move with it; only a new scale
      // needs work.
      const Vec3 scale = o->lossyScale();
      if (scale != b->checkedScale) {
        b->checkedScale = scale;
        for (ColliderNode* n : b->parts) {
          if (n->inCompound && n->object == o && scale != n->builtScale) rebuild.push_back(n);
        }
      }
    }
    if (!b->kinematic) {
      // A factor of exactly 1 (no drag) leaves every velocity as it is, so it is not applied.
      const float lin = 1.0f / (1.0f + std::max(0.0f, b->rb->drag()) * dt);
      const float ang = 1.0f / (1.0f + std::max(0.0f, b->rb->angularDrag()) * dt);
      if (lin != 1.0f) b->body->setLinearVelocity(b->body->getLinearVelocity() * lin);
      if (ang != 1.0f) b->body->setAngularVelocity(b->body->getAngularVelocity() * ang);
    }
  }
  if (watchDirty) {
    rebuildWatch();
    for (Watch& w : watch) syncWatched(w);
  } else {
    // Only what moved, in the order the colliders joined, as a scan of every one would.
    dueEntries.clear();
    for (Watched* info : moved) {
      info->moved = false;
      dueEntries.insert(dueEntries.end(), info->entries.begin(), info->entries.end());
    }
    moved.clear();
    // Scripts mostly move things in the order they joined.
    if (!std::is_sorted(dueEntries.begin(), dueEntries.end())) {
      std::sort(dueEntries.begin(), dueEntries.end());
    }
    for (uint32_t i : dueEntries) syncWatched(watch[i]);
  }
  // Rebuilding changes the watch list; it is rebuilt before the next scan. It may also move
  // bodies into or out of Bullet's world.
  flush();
  if (bodyListsStale) refreshBodyLists();
  for (BodyNode* b : outside) {
    btRigidBody& body = *b->body;
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setWorldTransform(b->motion.pose);
    b->kinematicStep = dt;
  }
}

namespace {
// Bullet's own derivation for a kinematic body, from the move of its last step.
bool derivedVelocity(const BodyNode& b, btVector3& lin, btVector3& ang) {
  if (!(b.kinematicStep > 0.0f) || !b.outOfWorld()) return false;
  btTransformUtil::calculateVelocity(b.body->getInterpolationWorldTransform(), b.body->getWorldTransform(),
                                     b.kinematicStep, lin, ang);
  return true;
}
}  // namespace

btVector3 BodyNode::linearVelocity() const {
  btVector3 lin, ang;
  return derivedVelocity(*this, lin, ang) ? lin : body->getLinearVelocity();
}

btVector3 BodyNode::angularVelocity() const {
  btVector3 lin, ang;
  return derivedVelocity(*this, lin, ang) ? ang : body->getAngularVelocity();
}

void WorldImpl::writeBack() {
  for (BodyNode* b : dynamicBodies) {
    const btTransform& t = b->body->getWorldTransform();
    SceneObject* o = b->object;
    o->setPosition(fromBt(t.getOrigin()));
    o->setRotation(fromBt(t.getRotation()));
    (void)o->position();
    b->seenVersion = o->poseVersion();
    world->updateSingleAabb(b->body.get());
    // Its triggers follow at once, so rays between steps see them where the body is.
    for (ColliderNode* n : b->parts) {
      if (n->inCompound) continue;
      placeLone(n, lonePlacement(n));
      world->updateSingleAabb(n->lone.get());
    }
  }
}

ColliderNode* WorldImpl::partOf(const btCollisionObject* obj, int childIndex) const {
  const auto* tag = static_cast<const ObjTag*>(obj->getUserPointer());
  if (tag == nullptr) return nullptr;
  if (tag->single != nullptr) return tag->single;
  if (tag->body == nullptr) return nullptr;
  const btCompoundShape& cs = *tag->body->compound;
  if (childIndex < 0 || childIndex >= cs.getNumChildShapes()) {
    if (cs.getNumChildShapes() != 1) return nullptr;
    childIndex = 0;
  }
  return static_cast<ColliderNode*>(cs.getChildShape(childIndex)->getUserPointer());
}

void WorldImpl::collectPairs() {
  touches.clear();
  const int count = dispatcher->getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* a = m->getBody0();
    const btCollisionObject* b = m->getBody1();
    const bool trigger = ((a->getCollisionFlags() | b->getCollisionFlags()) &
                          btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
    const float limit = trigger ? 0.0f : kTouch;
    // Two one-shape objects (most pairs) give the same colliders for every point.
    const auto* tagA = static_cast<const ObjTag*>(a->getUserPointer());
    const auto* tagB = static_cast<const ObjTag*>(b->getUserPointer());
    ColliderNode* singleA = tagA != nullptr ? tagA->single : nullptr;
    ColliderNode* singleB = tagB != nullptr ? tagB->single : nullptr;
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (!(pt.getDistance() < limit)) continue;
      ColliderNode* ca = singleA != nullptr ? singleA : partOf(a, pt.m_index0);
      ColliderNode* cb = singleB != nullptr ? singleB : partOf(b, pt.m_index1);
      if (ca == nullptr || cb == nullptr || ca == cb) continue;
      // An object marked for destruction touches nothing from the mark on, so its pairs end
      // at this step rather than after its teardown at the end of the frame.
      if (ca->object->destroyPending() || cb->object->destroyPending()) continue;
      // Filled in place: a record built aside and copied in stalls on reading back the
      // fields just written.
      Touch& t = touches.emplace_back();
      t.point = &pt;
      t.trigger = trigger;
      t.depth = pt.getDistance();
      t.swapped = !(ca->id < cb->id);
      t.lo = t.swapped ? cb : ca;
      t.hi = t.swapped ? ca : cb;
      t.key = pairKey(t.lo->id, t.hi->id);
    }
  }
  // One entry per pair (its deepest point), in id order so that callbacks run in the same
  // order on every run.
  std::sort(touches.begin(), touches.end(), [](const Touch& x, const Touch& y) {
    if (x.key != y.key) return x.key < y.key;
    if (x.trigger != y.trigger) return x.trigger < y.trigger;
    return x.depth < y.depth;
  });
  touches.erase(std::unique(touches.begin(), touches.end(),
                            [](const Touch& x, const Touch& y) {
                              return x.key == y.key && x.trigger == y.trigger;
                            }),
                touches.end());
  current.clear();
  for (const Touch& t : touches) {
    const btManifoldPoint& pt = *t.point;
    Pair& p = current.emplace_back();
    p.lo = t.lo;
    p.hi = t.hi;
    p.key = t.key;
    p.trigger = t.trigger;
    p.point = fromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
    // Bullet's normal points from B towards A.
    p.normalOnLo = t.swapped ? -fromBt(pt.m_normalWorldOnB) : fromBt(pt.m_normalWorldOnB);
  }
}

void WorldImpl::fillSide(Side& s, const ColliderNode* n) const {
  s.colliderObject = n->object->shared_from_this();
  s.collider = n->collider;
  if (n->body != nullptr) {
    // The collider's own object is kept alive already.
    if (n->body->object != n->object) s.bodyObject = n->body->object->shared_from_this();
    s.body = n->body->rb;
  }
}

void WorldImpl::addEvent(std::vector<Event>& list, EventKind kind, const Pair& p) const {
  // Filled in place, as the touches are.
  Event& e = list.emplace_back();
  e.kind = kind;
  fillSide(e.lo, p.lo);
  fillSide(e.hi, p.hi);
  e.point = p.point;
  e.normalOnLo = p.normalOnLo;
}

void WorldImpl::buildEvents() {
  events.clear();
  for (auto& e : pendingEnds) events.push_back(std::move(e));
  pendingEnds.clear();
  auto less = [](const Pair& x, const Pair& y) {
    return x.key != y.key ? x.key < y.key : x.trigger < y.trigger;
  };
  // Ends are sent first; begins and trigger steps are noted by their place and made after.
  begins.clear();
  steps.clear();
  size_t i = 0, j = 0;
  while (i < previous.size() || j < current.size()) {
    if (j == current.size() || (i < previous.size() && less(previous[i], current[j]))) {
      const Pair& p = previous[i++];
      addEvent(events, p.trigger ? EventKind::TriggerEnd : EventKind::ContactEnd, p);
    } else if (i == previous.size() || less(current[j], previous[i])) {
      begins.push_back(static_cast<uint32_t>(j));
      if (current[j].trigger) steps.push_back(static_cast<uint32_t>(j));
      ++j;
    } else {
      if (current[j].trigger) steps.push_back(static_cast<uint32_t>(j));
      ++i;
      ++j;
    }
  }
  for (uint32_t k : begins) {
    const Pair& p = current[k];
    addEvent(events, p.trigger ? EventKind::TriggerBegin : EventKind::ContactBegin, p);
  }
  for (uint32_t k : steps) addEvent(events, EventKind::TriggerStep, current[k]);
  previous.swap(current);
}

void WorldImpl::endPairsOf(ColliderNode* n) {
  auto keep = previous.begin();
  for (auto it = previous.begin(); it != previous.end(); ++it) {
    if (it->lo == n || it->hi == n) {
      addEvent(pendingEnds, it->trigger ? EventKind::TriggerEnd : EventKind::ContactEnd, *it);
    } else {
      *keep++ = *it;
    }
  }
  previous.erase(keep, previous.end());
}

namespace {
uint8_t callsFor(EventKind kind) {
  switch (kind) {
    case EventKind::ContactBegin:
    case EventKind::ContactEnd: return kCallsContacts;
    case EventKind::TriggerBegin:
    case EventKind::TriggerEnd: return kCallsTriggerEdges;
    case EventKind::TriggerStep: return kCallsTriggerStep;
  }
  return kCallsAll;
}

void sendToObject(SceneObject* o, EventKind kind, const Collision& c) {
  const uint8_t calls = callsFor(kind);
  // By index: a callback may add components to the object.
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* comp = o->components()[i].get();
    // A class without its own body for this callback would do nothing with it.
    if ((comp->frameCallbacks() & calls) == 0 || !comp->isLive()) continue;
    switch (kind) {
      case EventKind::ContactBegin: comp->onContactBegin(c); break;
      case EventKind::ContactEnd: comp->onContactEnd(c); break;
      case EventKind::TriggerBegin: comp->onTriggerBegin(c); break;
      case EventKind::TriggerStep: comp->onTriggerStep(c); break;
      case EventKind::TriggerEnd: comp->onTriggerEnd(c); break;
    }
  }
}

void sendTo(const Side& self, const Side& other, EventKind kind, const Vec3& point,
            const Vec3& normal) {
  Collision c;
  c.collider = other.collider;
  c.object = other.colliderObject.get();
  c.body = other.body;
  c.bodyObject = other.bodyObject ? other.bodyObject.get() : other.colliderObject.get();
  c.ownCollider = self.collider;
  c.point = point;
  c.normal = normal;
  sendToObject(self.colliderObject.get(), kind, c);
  if (self.bodyObject) sendToObject(self.bodyObject.get(), kind, c);
}
}  // namespace

void WorldImpl::deliver(std::vector<Event>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    const Event& e = list[i];
    sendTo(e.lo, e.hi, e.kind, e.point, e.normalOnLo);
    sendTo(e.hi, e.lo, e.kind, e.point, -e.normalOnLo);
  }
  list.clear();
}

}  // namespace sky::physics_detail
