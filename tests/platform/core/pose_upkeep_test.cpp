// World poses kept between reads: a child reworks only what its parent's change made stale, and
// must end with the very bits the full computation from the local values gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

using namespace sky;

namespace {

// The pointers do not own their objects; the scene that made them must outlive the chain, so the
// test declares its engine first.
struct Chain {
  SceneObject* root;
  SceneObject* mid;
  SceneObject* leaf;
};

// Turns the two upper objects about different axes and scales the leaf, so that position, rotation
// and scale each have something to pass down. A chain of identity poses would match even with a
// wrong order of products.
Chain makeChain(Scene& scene, const std::string& name) {
  Chain c{};
  c.root = scene.create(name);
  c.mid = scene.create("mid", c.root);
  c.leaf = scene.create("leaf", c.mid);
  c.root->setLocalPosition({3.0f, 1.0f, -2.0f});
  c.root->setLocalEulerAngles({0.0f, 30.0f, 0.0f});
  c.mid->setLocalPosition({0.5f, 0.25f, 4.0f});
  c.mid->setLocalEulerAngles({10.0f, 0.0f, 5.0f});
  c.leaf->setLocalPosition({0.0f, 1.5f, 2.0f});
  c.leaf->setLocalScale({2.0f, 2.0f, 2.0f});
  return c;
}

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// The world pose worked out in full from the local values, parent first.
Pose fullPose(const SceneObject& o) {
  // For an object without a parent the local values are the world pose, which ends the recursion.
  const Pose own{o.localPosition(), o.localRotation(), o.localScale()};
  if (o.parent() == nullptr) return own;
  const Pose p = fullPose(*o.parent());
  // The kept pose must use these same operations in this same order, normalising included, because
  // the results are compared bit for bit. Scales multiply by component: a leaf scale of (2, 2, 2)
  // below a world scale of (0.5, 1, 3) gives (1, 2, 6).
  return {p.position + p.rotation * (p.scale * own.position), math::normalized(p.rotation * own.rotation),
          p.scale * own.scale};
}

template <class T>
bool sameBits(const T& a, const T& b) {
  // Stricter than ==: 0.0 and -0.0 differ here although they compare equal. T must have no
  // padding, since those bytes would be compared too.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void expectFullPoses(const Chain& c, const std::string& step) {
  int i = 0;
  for (const SceneObject* o : {c.root, c.mid, c.leaf}) {
    const Pose want = fullPose(*o);
    EXPECT_TRUE(sameBits(o->position(), want.position)) << step << ", object " << i;
    EXPECT_TRUE(sameBits(o->rotation(), want.rotation)) << step << ", object " << i;
    EXPECT_TRUE(sameBits(o->lossyScale(), want.scale)) << step << ", object " << i;
    ++i;
  }
}

// Reads every pose, so the next change starts from clean kept values.
void readAll(const Chain& c) {
  for (const SceneObject* o : {c.root, c.mid, c.leaf}) (void)o->position();
}

}  // namespace

TEST(PoseUpkeep, KeptPartsNeverOutliveTheChangeThatMadeThemStale) {
  using Step = std::function<void(const Chain&)>;
  const std::vector<std::pair<std::string, Step>> steps = {
      {"root moved, same rotation set again",
       [](const Chain& c) {
         // Both values are read back from the object just before being written, so the rotation is
         // read after the move has already made the pose stale.
         c.root->setPosition(c.root->position() + Vec3{1.0f, 0.0f, 0.5f});
         c.root->setRotation(c.root->rotation());
       }},
      {"root turned", [](const Chain& c) { c.root->setLocalEulerAngles({0.0f, 75.0f, 0.0f}); }},
      {"mid moved alone", [](const Chain& c) { c.mid->setLocalPosition({-1.0f, 0.0f, 2.0f}); }},
      {"mid moved, then root turned before a read",
       [](const Chain& c) {
         // Two changes at different levels pile up with no read between them; the second must not
         // hide the first from the leaf.
         c.mid->setLocalPosition({2.0f, 0.5f, 1.0f});
         c.root->setLocalEulerAngles({5.0f, -40.0f, 0.0f});
       }},
      {"root moved, then mid turned before a read",
       [](const Chain& c) {
         c.root->setLocalPosition({-6.0f, 2.0f, 9.0f});
         c.mid->setLocalEulerAngles({0.0f, 0.0f, 45.0f});
       }},
      {"leaf read alone after the root moved",
       [](const Chain& c) {
         // Reading only the leaf's rotation must not mark its position as up to date. The mid's
         // new scale then arrives while the leaf is partly read.
         c.root->setLocalPosition({1.0f, 1.0f, 1.0f});
         (void)c.leaf->rotation();
         c.mid->setLocalScale({0.5f, 1.0f, 3.0f});
       }},
      {"mid scaled", [](const Chain& c) { c.mid->setLocalScale({1.0f, 2.0f, 1.0f}); }},
      {"leaf moved to the world's origin", [](const Chain& c) { c.leaf->setPosition(Vec3{0.0f}); }},
  };
  Engine e;
  const Chain kept = makeChain(e.scene(), "kept");
  readAll(kept);
  // The steps share one chain, so their changes add up and each step starts from the pose the last
  // one left.
  for (const auto& [name, step] : steps) {
    step(kept);
    expectFullPoses(kept, name);
    readAll(kept);
  }
}

TEST(PoseUpkeep, SettingTheSameRotationStillCountsAsAPoseChange) {
  Engine e;
  SceneObject* car = e.scene().create("car");
  SceneObject* sight = e.scene().create("sight", car);
  (void)sight->position();
  const uint64_t carVersion = car->poseVersion();
  const uint64_t sightVersion = sight->poseVersion();
  // Writes back the value it already holds. The version must rise even so, for the object and for
  // its child, so a holder of an old version number sees that a pose was set.
  car->setLocalRotation(car->localRotation());
  EXPECT_GT(car->poseVersion(), carVersion);
  EXPECT_GT(sight->poseVersion(), sightVersion);
}
