// Bad scene data fails the load with one line naming the file, the object path and the field.
#include <gtest/gtest.h>

#include "platform/data/load_context.h"
#include "platform/data/scene_loader.h"
#include "tests/platform/data/data_test_types.h"

namespace sky::datatest {
namespace {

// One fixture and the error it must give. The file is named relative to the scenes folder, while
// the error line shows it with that folder in front.
struct ErrorCase {
  const char* file;
  const char* line;  // the whole error line
};

// A line reads from the outside in: file, object path, field, place within the field, reason. In a
// path, #1 is the second sibling of that name; [0] is the first binding of an event. When the
// fault lies inside a template, the line names the template's file instead of the scene's, as the
// cycle case does: CycleB.json is the file that asks for CycleA a second time. Lines are compared
// whole, so the JSON parser's own wording is part of the expectation.
const ErrorCase kErrorCases[] = {
    {"errors/unknown_type.json",
     "scenes/errors/unknown_type.json: A/B: unknown component type 'Nope'"},
    {"errors/unknown_field.json",
     "scenes/errors/unknown_field.json: A/B: field nope: no such field in DataProbe"},
    {"errors/unknown_method.json",
     "scenes/errors/unknown_method.json: A: field onClick: [0]: unknown method 'Fly' of "
     "DataReceiver"},
    {"errors/wrong_value.json",
     "scenes/errors/wrong_value.json: A: field count: expected a whole number"},
    {"errors/wrong_arg.json",
     "scenes/errors/wrong_arg.json: A: field onClick: [0]: wrong argument: DataReceiver.TakeInt "
     "takes int, the binding passes float"},
    {"errors/dangling.json",
     "scenes/errors/dangling.json: A/B#1: field target: dangling reference: nothing at "
     "'A/Missing'"},
    {"errors/no_component.json",
     "scenes/errors/no_component.json: A: field receiver: 'A' has no DataReceiver"},
    {"errors/binding_no_component.json",
     "scenes/errors/binding_no_component.json: A: field onClick: [0]: 'A' has no DataReceiver"},
    {"errors/malformed.json",
     "scenes/errors/malformed.json: malformed JSON at byte 30: parse error at line 2, column 16: "
     "syntax error while parsing object key - unexpected ','; expected string literal"},
    {"errors/missing_template.json",
     "scenes/errors/missing_template.json: Holder/NoSuchThing: template 'NoSuchThing' not found "
     "(templates/NoSuchThing.json)"},
    {"errors/cycle.json",
     "templates/CycleB.json: CycleB/Loop/CycleA: template cycle: CycleA -> CycleB -> CycleA"},
    {"errors/template_dangling.json",
     "templates/BadRef.json: BadRef/Kid: field target: dangling reference: nothing at 'Nobody' "
     "below the template root"},
    {"errors/broken_template.json",
     "templates/Broken.json: malformed JSON at byte 37: parse error at line 1, column 37: syntax "
     "error while parsing object - unexpected string literal; expected '}'"},
    {"errors/bad_override.json",
     "scenes/errors/bad_override.json: P: override path 'Nope' not found in template 'Panel'"},
    {"errors/override_value.json",
     "scenes/errors/override_value.json: P/Button: field count: expected a whole number"},
    {"errors/unknown_key.json", "scenes/errors/unknown_key.json: A: unknown key 'postion'"},
    {"errors/missing_asset.json",
     "scenes/errors/missing_asset.json: A: field clip: asset 'sound/none.fake' could not be "
     "loaded: cannot open none.fake"},
    {"errors/child_survives.json",
     "scenes/errors/child_survives.json: A/B: \"survivesLoad\" is only for root objects"},
    {"errors/bad_position.json",
     "scenes/errors/bad_position.json: A: position: expected an array of 3 numbers"},
    {"nope.json", "scenes/nope.json: file not found"},
};

TEST(SceneLoaderErrors, EachBadFileFailsWithOneLine) {
  registerDataTestTypes();
  // One loader serves all the cases, so a failed load must leave nothing behind in it that changes
  // the next result.
  SceneLoader loader(fixtureAssets());
  for (const ErrorCase& c : kErrorCases) {
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::string err;
    EXPECT_FALSE(loader.loadScene(c.file, roots, err)) << c.file;
    EXPECT_EQ(err, c.line) << c.file;
    // A failed load must hand out no roots at all, even when the error was found after some
    // objects had been built.
    EXPECT_TRUE(roots.empty()) << c.file;
  }
}

// A value for one DataProbe field and the message its codec must give.
struct ValueCase {
  const char* field;
  // JSON text, parsed before use, so the inner quotes matter: "\"fast\"" is a JSON string, while
  // "1.5" is a number.
  const char* json;
  const char* error;  // empty: the value is accepted
};

// Values a field codec must refuse (or accept) before anything is resolved.
const ValueCase kValueCases[] = {
    {"count", "1.5", "expected a whole number"},
    {"count", "3000000000", "number out of the 32-bit range"},
    {"speed", "\"fast\"", "expected a number"},
    {"speed", "1e300", "number out of range"},
    {"flag", "1", "expected true or false"},
    {"v3", "[1, 2]", "expected an array of 3 numbers"},
    {"v3", "[1e300, 0, 0]", "expected an array of 3 numbers"},
    {"color", "\"#12345g\"", "expected a colour \"#rrggbb\" or [r, g, b(, a)]"},
    {"color", "\"#-1ffff\"", "expected a colour \"#rrggbb\" or [r, g, b(, a)]"},
    {"color", "[1, 0, 0, 0.5]", ""},
    {"ints", "[1, \"2\"]", "[1]: expected a whole number"},
    {"target", "5", "expected a path (a string) or null"},
    {"target", "null", ""},
    {"list", "[\"A\", 3]", "[1]: expected a path (a string) or null"},
    {"clip", "7", "expected an asset path (a string) or null"},
    {"clip", "\"\"", ""},
    {"onClick", "{}", "expected an array of bindings"},
    {"onClick", "[{\"component\": \"DataReceiver\", \"method\": \"Ping\"}]",
     "[0]: a binding needs a \"target\" path"},
    {"onClick", "[{\"target\": \"A\", \"setActive\": 1}]",
     "[0]: \"setActive\" must be true or false"},
    {"onClick", "[{\"target\": \"A\", \"setActive\": true, \"method\": \"Ping\"}]",
     "[0]: a setActive binding takes no component, method or arg"},
    {"onClick", "[{\"target\": \"A\", \"component\": \"Nope\", \"method\": \"Ping\"}]",
     "[0]: unknown component type 'Nope'"},
    {"onClick",
     "[{\"target\": \"A\", \"component\": \"DataReceiver\", \"method\": \"Ping\", \"arg\": "
     "{\"int\": 1}}]",
     "[0]: wrong argument: DataReceiver.Ping takes none, the binding passes int"},
    {"onClick",
     "[{\"target\": \"A\", \"component\": \"DataReceiver\", \"method\": \"TakeInt\", \"arg\": "
     "{\"int\": 1, \"bool\": true}}]",
     "[0]: \"arg\" must be one of {\"object\": path}, {\"int\": n}, {\"bool\": b}, {\"float\": "
     "f}, {\"string\": s}"},
    {"onClick", "[{\"target\": \"A\", \"setActive\": true, \"delay\": 2}]",
     "[0]: unknown binding key 'delay'"},
};

// Calls the field readers directly, without a scene. The messages therefore lack the file, object
// and field parts that a scene load puts in front: a bad count gives just "expected a whole
// number".
TEST(FieldCodecs, RefuseWrongValuesWithAShortMessage) {
  registerDataTestTypes();
  const TypeInfo* info = TypeRegistry::global().find("DataProbe");
  ASSERT_NE(info, nullptr);
  for (const ValueCase& c : kValueCases) {
    // A new context and a new component for each case, so nothing deferred or stored by one value
    // can affect the next. The fixups are never run, so a path such as "A" is checked for its form
    // but not looked up.
    LoadContext ctx(fixtureAssets(), TypeRegistry::global());
    auto comp = TypeRegistry::global().create("DataProbe");
    const FieldInfo* f = info->findField(c.field);
    ASSERT_NE(f, nullptr) << c.field;
    std::string err;
    const bool ok = f->read(*comp, Json::parse(c.json), ctx, err);
    // An empty expected message means the value must be accepted; a null target and an empty clip
    // path are such cases.
    EXPECT_EQ(ok, *c.error == '\0') << c.field << " = " << c.json;
    if (!ok) {
      // For a list or an event the message starts with the place of the bad element: [1, "2"]
      // fails at "[1]". The ranges are those of the target type: 3000000000 is above the 32-bit
      // limit of 2147483647, and 1e300 is beyond what a float can hold.
      EXPECT_EQ(err, c.error) << c.field << " = " << c.json;
    }
  }
}

TEST(FieldCodecs, AnAssetTypeWithoutALoaderIsAnError) {
  // Local to this test, so no other code can have registered a loader for it.
  struct Unloadable {};
  LoadContext ctx(fixtureAssets(), TypeRegistry::global());
  std::shared_ptr<Unloadable> v;
  std::string err;
  // Json built from a C string holds that string as its value; it is not parsed, so no inner
  // quotes are needed here. The codec is called directly because no registered component has a
  // field of this type.
  EXPECT_FALSE(FieldCodec<std::shared_ptr<Unloadable>>::read(Json("sound/beep.fake"), v, ctx, err));
  EXPECT_EQ(err, "no loader for this kind of asset ('sound/beep.fake')");
}

TEST(LoadContextPaths, FindsByNameAndIndexBelowARootOrAmongRoots) {
  auto a = SceneObject::make("A");
  SceneObject* b0 = a->addChild(SceneObject::make("B"));
  SceneObject* b1 = a->addChild(SceneObject::make("B"));
  SceneObject* c = b1->addChild(SceneObject::make("C"));
  // Two roots share the name A and the first has no children. This tells a search that picks by
  // index from one that tries each match in turn.
  std::vector<std::shared_ptr<SceneObject>> roots{SceneObject::make("A"), a};
  // An empty path and a single dot both mean the starting object itself.
  EXPECT_EQ(findBelow(*a, ""), a.get());
  EXPECT_EQ(findBelow(*a, "."), a.get());
  // Without an index the first child of that name is taken, the same as #0.
  EXPECT_EQ(findBelow(*a, "B"), b0);
  EXPECT_EQ(findBelow(*a, "B#1/C"), c);
  EXPECT_EQ(findBelow(*a, "./B#1"), b1);
  // The two children named B have the indexes 0 and 1, so 2 is past the end and gives null.
  EXPECT_EQ(findBelow(*a, "B#2"), nullptr);
  // Each step of a path looks only at direct children; C lies one level deeper, below the second
  // B.
  EXPECT_EQ(findBelow(*a, "C"), nullptr);
  EXPECT_EQ(findAmong(roots, "A#1/B#1/C"), c);
  // The first A is chosen at the first step and has no B. The search does not go back to try the
  // second A, which does have one.
  EXPECT_EQ(findAmong(roots, "A/B"), nullptr);
}

// The address passed with a fixup is its key: a second fixup for the same address takes the place
// of the first.
TEST(LoadContextFixups, ALaterWriteOfTheSameFieldReplacesTheEarlierOne) {
  LoadContext ctx(fixtureAssets(), TypeRegistry::global());
  int field = 0;
  // The fixups capture this by reference and run only inside runFixups, so it must live until that
  // call returns.
  std::vector<int> ran;
  ctx.defer(&field, [&](LoadContext&, std::string&) {
    ran.push_back(1);
    return true;
  });
  // Null is not a key, so this one neither replaces another fixup nor is replaced.
  ctx.defer(nullptr, [&](LoadContext&, std::string&) {
    ran.push_back(2);
    return true;
  });
  ctx.defer(&field, [&](LoadContext&, std::string&) {
    ran.push_back(3);
    return true;
  });
  std::string err;
  ASSERT_TRUE(ctx.runFixups(err));
  // The first fixup never ran. The one that replaced it runs in its own later place, after 2; had
  // it taken over the earlier slot, the order would be 3, 2.
  EXPECT_EQ(ran, (std::vector<int>{2, 3}));
}

}  // namespace
}  // namespace sky::datatest
