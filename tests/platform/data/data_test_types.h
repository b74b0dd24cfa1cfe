/*
 * Gives the scene data tests a fixture folder, checked look-ups and three components whose fields
 * and methods are reachable by name from JSON. A test registers the types first, then loads a
 * scene or reads a field, and inspects the result through the look-ups. DataProbe holds one field
 * of each kind under test, DataReceiver logs the calls that reach it, and DataFinder notes how
 * much of the scene was ready at its creation. The registry and the clip load counter are shared
 * by the whole process.
 */
#pragma once
// Small components that the scene data tests load from fixture files.
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/data/asset_loaders.h"
#include "platform/data/field_codecs.h"
#include "platform/data/load_context.h"
#include "platform/data/type_registry.h"

namespace sky::datatest {

// Built from the source folder given by the build, so the tests do not depend on the directory
// they are run from.
inline std::filesystem::path fixtureAssets() {
  return std::filesystem::path(SKYBUS_SOURCE_DIR) / "tests/fixtures/data/assets";
}

// Checked look-ups: a missing object or component fails the test (GoogleTest reports the
// exception) instead of crashing it.
inline SceneObject& at(SceneObject& root, std::string_view path) {
  SceneObject* o = findBelow(root, path);
  if (o == nullptr) throw std::runtime_error("no object at '" + std::string(path) + "'");
  return *o;
}
inline SceneObject& at(const Scene& scene, std::string_view path) {
  SceneObject* o = scene.findPath(path);
  if (o == nullptr) throw std::runtime_error("no object at '" + std::string(path) + "'");
  return *o;
}
// Counts only components that are a T or derive from it, in the order the object holds them. Index
// 1 therefore means the second match, whatever other components stand between.
template <class T>
T& comp(SceneObject& o, size_t index = 0) {
  size_t seen = 0;
  for (const auto& c : o.components()) {
    // The null check must come first: it keeps components of other types from raising the count.
    if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && seen++ == index) return *t;
  }
  throw std::runtime_error("'" + o.name() + "' lacks a component");
}

// A stand-in for a sound clip: the file's text.
struct FakeClip {
  std::string text;
  // Nothing here resets the count, so a test should compare it with the value it had before its
  // own load.
  static inline int loads = 0;
};

enum class Mode { A, B, C };

// Each method appends its name and argument to the call list, so a test can check which binding
// ran, with what value and in what order.
class DataReceiver : public Component {
 public:
  std::string note;
  Ref<SceneObject> buddy;
  std::vector<std::string> calls;

  void Ping() { calls.push_back("Ping()"); }
  void TakeObject(SceneObject* o) {
    calls.push_back("TakeObject(" + (o ? o->name() : "null") + ")");
  }
  void TakeInt(int32_t v) { calls.push_back("TakeInt(" + std::to_string(v) + ")"); }
  void TakeBool(bool v) {
    calls.push_back(std::string("TakeBool(") + (v ? "true" : "false") + ")");
  }
  // std::to_string writes six decimals, so 1.5 is logged as "TakeFloat(1.500000)".
  void TakeFloat(float v) { calls.push_back("TakeFloat(" + std::to_string(v) + ")"); }
  void TakeString(const std::string& v) { calls.push_back("TakeString(" + v + ")"); }

  // These strings are the names that scene files and error messages use; renaming one breaks the
  // fixtures even if the C++ member stays the same.
  static void reflect(TypeBuilder<DataReceiver>& t) {
    t.field("note", &DataReceiver::note)
        .field("buddy", &DataReceiver::buddy)
        .method("Ping", &DataReceiver::Ping)
        .method("TakeObject", &DataReceiver::TakeObject)
        .method("TakeInt", &DataReceiver::TakeInt)
        .method("TakeBool", &DataReceiver::TakeBool)
        .method("TakeFloat", &DataReceiver::TakeFloat)
        .method("TakeString", &DataReceiver::TakeString);
  }
};

class DataProbe : public Component {
 public:
  int32_t count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  Vec2 v2{0.0f};
  Vec3 v3{0.0f};
  Color color;
  Color tint;
  std::vector<int32_t> ints;
  Mode mode = Mode::A;
  Ref<SceneObject> target;
  Ref<DataReceiver> receiver;
  std::vector<Ref<SceneObject>> list;
  std::shared_ptr<FakeClip> clip;
  Event<> onClick;

  float fill() const { return fill_; }
  // Out-of-range values are clamped: 1.5 is stored as 1. The property is registered with this
  // setter, so loaded data goes through the clamp too.
  void setFill(float f) { fill_ = math::clamp01(f); }

  static void reflect(TypeBuilder<DataProbe>& t) {
    t.field("count", &DataProbe::count)
        .field("speed", &DataProbe::speed)
        .field("flag", &DataProbe::flag)
        .field("label", &DataProbe::label)
        .field("v2", &DataProbe::v2)
        .field("v3", &DataProbe::v3)
        .field("color", &DataProbe::color)
        .field("tint", &DataProbe::tint)
        .field("ints", &DataProbe::ints)
        .field("mode", &DataProbe::mode)
        .field("target", &DataProbe::target)
        .field("receiver", &DataProbe::receiver)
        .field("list", &DataProbe::list)
        .field("clip", &DataProbe::clip)
        .field("onClick", &DataProbe::onClick)
        .property("fill", &DataProbe::fill, &DataProbe::setFill);
  }

 private:
  float fill_ = 0.0f;
};

// Records what its onCreate could see: a later sibling, a later root and a resolved reference.
class DataFinder : public Component {
 public:
  bool sawLaterSibling = false;
  bool sawLaterRoot = false;
  bool sawResolvedRef = false;
  void onCreate() override {
    // The object must have a parent, since its siblings are looked up through it.
    SceneObject* later = object().parent()->findChild("Later");
    sawLaterSibling = later != nullptr;
    // The index counts from zero among children of the same name, so this is the second Recv below
    // Targets.
    SceneObject* recv = object().scene()->findPath("Targets/Recv#1");
    sawLaterRoot = recv != nullptr && recv->getComponent<DataReceiver>() != nullptr;
    auto* probe = object().parent()->getComponent<DataProbe>();
    // Compares the reference with the sibling found above, so it shows that the probe's target was
    // already resolved when this ran.
    sawResolvedRef = probe != nullptr && probe->target.get() == later;
  }
};

// Tests that need these types call this themselves, so they do not depend on another test having
// run before them.
inline void registerDataTestTypes() {
  auto& r = TypeRegistry::global();
  r.add<DataProbe>("DataProbe");
  r.add<DataReceiver>("DataReceiver");
  r.add<DataFinder>("DataFinder");
  AssetLoaders::add<FakeClip>([](const std::filesystem::path& p, std::string& err) {
    std::ifstream in(p);
    if (!in) {
      // Only the file name goes into the message, which keeps the expected error text the same on
      // every machine.
      err = "cannot open " + p.filename().string();
      return std::shared_ptr<FakeClip>();
    }
    // Counted after the file has opened, so a failed load does not raise it.
    ++FakeClip::loads;
    auto clip = std::make_shared<FakeClip>();
    // Takes the first line only, without its line break.
    std::getline(in, clip->text);
    return clip;
  });
}

}  // namespace sky::datatest
