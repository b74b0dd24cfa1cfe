// Loading fixture scenes and templates: objects, fields, references, templates, bindings.
#include "platform/data/scene_loader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine.h"
#include "tests/platform/data/data_test_types.h"

namespace sky::datatest {
namespace {

using Roots = std::vector<std::shared_ptr<SceneObject>>;

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { registerDataTestTypes(); }
  // Uses EXPECT because ASSERT needs a function returning void. After a failed load the test
  // therefore goes on with whatever roots came back, so each caller asserts on them before
  // indexing.
  Roots load(const std::string& file) {
    Roots roots;
    std::string err;
    EXPECT_TRUE(loader.loadScene(file, roots, err)) << err;
    return roots;
  }
  // Built with the fixture, before SetUp registers the types, so registration only has to come
  // before the first load. Each test gets its own loader.
  SceneLoader loader{fixtureAssets()};
};

void expectVec(const Vec3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

TEST_F(SceneLoaderTest, ReadsObjectsTransformsAndFieldsOfEveryKind) {
  Roots roots = load("main.json");
  ASSERT_EQ(roots.size(), 4u);
  SceneObject& root = *roots[0];
  EXPECT_EQ(root.name(), "Root");
  EXPECT_EQ(root.tag(), "Player");
  EXPECT_TRUE(root.survivesLoad());
  expectVec(root.localPosition(), 1, 2, 3);
  expectVec(root.localEulerAngles(), 0, 90, 0);
  expectVec(root.localScale(), 2, 2, 2);
  ASSERT_EQ(root.childCount(), 2u);
  EXPECT_FALSE(at(root, "Later").active());
  EXPECT_TRUE(at(root, "Finder").active());
  EXPECT_EQ(roots[1]->tag(), "Untagged");

  ASSERT_EQ(root.components().size(), 2u);
  DataProbe& p = comp<DataProbe>(root);
  EXPECT_EQ(p.typeName(), "DataProbe");
  EXPECT_TRUE(p.enabled());
  EXPECT_FALSE(comp<DataProbe>(root, 1).enabled());
  EXPECT_EQ(p.count, 7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "hi");
  EXPECT_EQ(p.v2, Vec2(1, 2));
  EXPECT_EQ(p.v3, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(p.color.r, 1.0f);
  // 128 / 255 is about 0.50196, so the tight tolerance also tells a colour channel read as a byte
  // from a plain 0.5.
  EXPECT_NEAR(p.color.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(p.color.b, 0.0f);
  EXPECT_NEAR(p.color.a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(p.tint, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
  EXPECT_EQ(p.ints, (std::vector<int32_t>{1, -2, 3}));
  EXPECT_EQ(p.mode, Mode::C);
  EXPECT_FLOAT_EQ(p.fill(), 1.0f);  // through the clamping setter
}

TEST_F(SceneLoaderTest, ResolvesForwardObjectAndComponentReferences) {
  Roots roots = load("main.json");
  ASSERT_EQ(roots.size(), 4u);
  SceneObject& root = *roots[0];
  DataProbe& p = comp<DataProbe>(root);
  EXPECT_EQ(p.target.get(), &at(root, "Later"));                              // later sibling
  EXPECT_EQ(p.receiver.get(), &comp<DataReceiver>(at(*roots[1], "Recv#1")));  // later root
  // The empty entry in the middle keeps its place: three entries stay three, and the one after it
  // is still at index 2.
  ASSERT_EQ(p.list.size(), 3u);
  EXPECT_EQ(p.list[0].get(), &root);
  EXPECT_FALSE(p.list[1]);
  EXPECT_EQ(p.list[2].get(), &at(*roots[1], "Recv"));
  EXPECT_FALSE(comp<DataProbe>(root, 1).receiver);
}

TEST_F(SceneLoaderTest, LoadsEachAssetPathOnceAndSharesIt) {
  // The counter is static and other tests in this process raise it too, so only the difference
  // counts. Two probes on the first root use the clip, yet it may rise by one.
  const int before = FakeClip::loads;
  Roots roots = load("main.json");
  ASSERT_FALSE(roots.empty());
  EXPECT_EQ(FakeClip::loads, before + 1);
  DataProbe& a = comp<DataProbe>(*roots[0]);
  ASSERT_TRUE(a.clip);
  EXPECT_EQ(a.clip->text, "beep");
  EXPECT_EQ(a.clip, comp<DataProbe>(*roots[0], 1).clip);
}

TEST_F(SceneLoaderTest, BindingsCallMethodsWithEachArgumentKindAndSetActive) {
  Roots roots = load("main.json");
  ASSERT_EQ(roots.size(), 4u);
  DataProbe& p = comp<DataProbe>(*roots[0]);
  // Labels are read before anything is invoked, and they follow the order of the bindings. A
  // string argument is quoted here, while the receiver below records it bare.
  EXPECT_EQ(
      p.onClick.labels(),
      (std::vector<std::string>{"DataReceiver.Ping()", "DataReceiver.TakeObject(Root)",
                                "DataReceiver.TakeInt(-4)", "DataReceiver.TakeBool(true)",
                                "DataReceiver.TakeFloat(0.5)", "DataReceiver.TakeString(\"go\")",
                                "DataReceiver.TakeObject(Targets)", "Later.setActive(true)"}));
  SceneObject& later = at(*roots[0], "Later");
  // Later has to start inactive, or finding it active after the invoke would prove nothing.
  ASSERT_FALSE(later.active());
  p.onClick.invoke();
  // The eight bindings split into six calls on Recv#1, one on Recv and one setActive, and calls on
  // the same receiver keep their order.
  EXPECT_EQ(comp<DataReceiver>(at(*roots[1], "Recv#1")).calls,
            (std::vector<std::string>{"Ping()", "TakeObject(Root)", "TakeInt(-4)", "TakeBool(true)",
                                      "TakeFloat(0.500000)", "TakeString(go)"}));
  EXPECT_EQ(comp<DataReceiver>(at(*roots[1], "Recv")).calls,
            (std::vector<std::string>{"TakeObject(Targets)"}));
  EXPECT_TRUE(later.active());
}

// Loads two instances of one template side by side. The plain one shows what the template gives by
// itself, so a difference in the other comes from the scene's overrides.
TEST_F(SceneLoaderTest, TemplatesWithOverridesAndNestedTemplates) {
  Roots roots = load("main.json");
  ASSERT_EQ(roots.size(), 4u);
  SceneObject& a = *roots[2];  // overridden instance
  SceneObject& b = *roots[3];  // plain instance
  EXPECT_EQ(a.name(), "PanelA");
  EXPECT_EQ(a.tag(), "UI");
  expectVec(a.localPosition(), 5, 0, 0);
  EXPECT_EQ(b.name(), "Panel");

  // Template content resolves below its own instance root.
  for (SceneObject* inst : {&a, &b}) {
    DataProbe& p = comp<DataProbe>(*inst);
    EXPECT_EQ(p.label, "panel");
    EXPECT_EQ(p.receiver.get(), &comp<DataReceiver>(at(*inst, "Inner/Recv")));
    // The argument is the instance's own root, so the label follows an overridden name: PanelA for
    // the first instance, Panel for the second.
    EXPECT_EQ(p.onClick.labels(),
              (std::vector<std::string>{"DataReceiver.TakeObject(" + inst->name() + ")"}));
    // The nested template's "." is its own root, Inner; what the panel's override wrote
    // resolves below the panel.
    SceneObject& inner = at(*inst, "Inner");
    EXPECT_EQ(comp<DataProbe>(inner).target.get(), &inner);
    EXPECT_EQ(comp<DataReceiver>(at(*inst, "Inner/Recv")).buddy.get(), &at(*inst, "Button"));
  }
  EXPECT_EQ(comp<DataProbe>(a).count, 9);
  // The first instance set count to 9; a 0 here shows that its override did not reach the second
  // instance.
  EXPECT_EQ(comp<DataProbe>(b).count, 0);
  EXPECT_EQ(comp<DataProbe>(b).target.get(), &at(b, "Button"));
  EXPECT_EQ(comp<DataProbe>(at(b, "Button")).target.get(), &b);

  // Overrides: the panel's override of its nested template, then the scene's.
  SceneObject& btn = at(a, "Button");
  EXPECT_FALSE(btn.active());
  EXPECT_EQ(btn.tag(), "Btn");
  expectVec(btn.localPosition(), 0, 1, 0);
  // The same field in the plain instance holds that instance's root. A reference written in the
  // scene resolves from the scene's roots instead, so it can leave the template.
  EXPECT_EQ(comp<DataProbe>(btn).target.get(), roots[1].get());  // written in the scene
  EXPECT_EQ(comp<DataReceiver>(at(b, "Inner/Recv")).note, "from panel");
  // Both layers write this note. The scene's is the outer one and wins, while the plain instance
  // above keeps the panel's.
  EXPECT_EQ(comp<DataReceiver>(at(a, "Inner/Recv")).note, "from scene");

  // Added components and children; the child's reference is written in the scene.
  SceneObject& inner = at(a, "Inner");
  // One is the probe from the nested template, the other the receiver added by the override, so
  // adding does not replace what was there.
  ASSERT_EQ(inner.components().size(), 2u);
  EXPECT_EQ(comp<DataReceiver>(inner).note, "added");
  SceneObject& extra = at(inner, "Extra");
  EXPECT_EQ(comp<DataProbe>(extra).target.get(), &extra);
  EXPECT_EQ(findBelow(b, "Inner/Extra"), nullptr);
}

// Drives the same fixtures through an Engine, so that scenes load by build index and errors come
// back through lastError(). A failed ASSERT in SetUp keeps the test body from running.
class SceneDataEngine : public ::testing::Test {
 protected:
  void SetUp() override {
    registerDataTestTypes();
    std::string err;
    ASSERT_TRUE(installSceneData(engine, fixtureAssets(), err)) << err;
  }
  Engine engine;
};

TEST_F(SceneDataEngine, SceneLoadRunsOnCreateAfterTheWholeTreeExists) {
  EXPECT_EQ(engine.buildList(), (std::vector<std::string>{"main.json", "second.json"}));
  ASSERT_TRUE(engine.loadNow(0)) << engine.lastError();
  // The finder sits before the objects it looks for, so its flags can only be true if its lookups
  // ran after the later sibling and the later root had been built.
  DataFinder& finder = comp<DataFinder>(at(engine.scene(), "Root/Finder"));
  EXPECT_TRUE(finder.sawLaterSibling);
  EXPECT_TRUE(finder.sawLaterRoot);
  EXPECT_TRUE(finder.sawResolvedRef);
}

TEST_F(SceneDataEngine, FieldsWriteBackAsPathsAndLabels) {
  ASSERT_TRUE(engine.loadNow(0)) << engine.lastError();
  const TypeInfo* info = TypeRegistry::global().find("DataProbe");
  ASSERT_NE(info, nullptr);
  // Writes one field of the probe at a path back to Json. The lambda returns a value, so it cannot
  // use ASSERT; the exception for an unknown field makes the test fail instead.
  auto w = [&](const char* path, const char* field) {
    const FieldInfo* f = info->findField(field);
    if (f == nullptr) throw std::runtime_error(std::string("no field ") + field);
    return f->write(comp<DataProbe>(at(engine.scene(), path)));
  };
  EXPECT_EQ(w("Root", "target"), "Root/Later");
  // Siblings of one name are counted from zero and the first carries no suffix: Targets/Recv in
  // the list below is the first, Recv#1 the second.
  EXPECT_EQ(w("Root", "receiver"), "Targets/Recv#1");
  EXPECT_EQ(w("Root", "list"), Json::parse(R"(["Root", null, "Targets/Recv"])"));
  EXPECT_EQ(w("Root", "clip"), "sound/beep.fake");
  EXPECT_EQ(w("Root", "count"), 7);
  EXPECT_EQ(w("Root", "fill"), 1.0);
  ASSERT_EQ(w("Root", "onClick").size(), 8u);
  EXPECT_EQ(w("Root", "onClick")[7], "Later.setActive(true)");
  EXPECT_EQ(w("Panel/Button", "target"), "Panel");
  // An empty reference writes null, not an empty path.
  EXPECT_EQ(w("Panel/Button", "receiver"), nullptr);
}

TEST_F(SceneDataEngine, InstantiateBuildsAFreshTemplateTree) {
  ASSERT_TRUE(engine.loadNow(1)) << engine.lastError();
  SceneObject& host = at(engine.scene(), "Second");
  SceneObject* one = engine.instantiate("Panel");
  SceneObject* two = engine.instantiate("Panel", &host);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  EXPECT_TRUE(one->activeInTree());
  EXPECT_EQ(two->parent(), &host);
  // Each tree must point at its own Button. A target shared between the two instances would fail
  // one of these checks.
  EXPECT_EQ(comp<DataProbe>(*one).target.get(), &at(*one, "Button"));
  EXPECT_EQ(comp<DataProbe>(*two).target.get(), &at(*two, "Button"));
  EXPECT_EQ(engine.instantiate("NoSuchThing"), nullptr);
  EXPECT_EQ(engine.lastError(), "template 'NoSuchThing' not found (templates/NoSuchThing.json)");
}

TEST_F(SceneDataEngine, ABadSceneFailsTheLoadAndKeepsTheCurrentOne) {
  // Replaces the build list, so index 0 is the good scene and index 1 the bad one.
  engine.setBuildList({"second.json", "errors/dangling.json"});
  ASSERT_TRUE(engine.loadNow(0)) << engine.lastError();
  EXPECT_FALSE(engine.loadNow(1));
  // The message leads from the file to the object, the field and the cause, with B#1 naming the
  // second B below A.
  EXPECT_EQ(engine.lastError(),
            "scenes/errors/dangling.json: A/B#1: field target: dangling reference: nothing at "
            "'A/Missing'");
  EXPECT_EQ(engine.currentSceneIndex(), 0);
  // The old root is still found and the bad scene's A is not, so a failed load leaves no part of
  // its tree behind.
  EXPECT_NE(engine.scene().findPath("Second"), nullptr);
  EXPECT_EQ(engine.scene().findPath("A"), nullptr);
}

TEST(SceneDataBuildList, ErrorsAreReported) {
  Engine engine;
  std::string err;
  // Passing the scenes folder as the asset root makes the loader look for a scenes folder inside
  // it. The error gives the path relative to the root passed in.
  EXPECT_FALSE(installSceneData(engine, fixtureAssets() / "scenes", err));
  EXPECT_EQ(err, "scenes/buildlist.json: file not found");
}

}  // namespace
}  // namespace sky::datatest
