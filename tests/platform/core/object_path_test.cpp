// One table for the path rules the scene, the loader's references and the driver share.
#include "platform/core/object_path.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace sky {
namespace {

// HUD / Bar, Bar / Fill (under the second Bar), Level# ; a second root HUD with Extra; Off inactive.
struct PathScene {
  Engine engine;
  Scene& s = engine.scene();
  SceneObject* hud = s.create("HUD");
  SceneObject* bar0 = s.create("Bar", hud);
  SceneObject* bar1 = s.create("Bar", hud);
  SceneObject* fill = s.create("Fill", bar1);
  SceneObject* literal = s.create("Level#", hud);
  SceneObject* hud1 = s.create("HUD");
  SceneObject* extra = s.create("Extra", hud1);
  SceneObject* off = s.create("Off", hud);
  PathScene() { off->setActive(false); }
};

TEST(ObjectPath, FromTheRoots) {
  PathScene p;
  struct Case {
    std::string path;
    SceneObject* want;
  };
  const Case cases[] = {
      {"HUD", p.hud},
      {"HUD/Bar", p.bar0},
      {"HUD/Bar#0", p.bar0},
      {"HUD/Bar#1/Fill", p.fill},
      {"HUD#1/Extra", p.extra},
      {"HUD/Bar#2", nullptr},           // past the last Bar
      {"HUD/Bar#99999999999999999999", nullptr},  // an index too big to read is a name
      {"HUD/Bar/Fill", nullptr},        // Fill is under the second Bar
      {"HUD/Level#", p.literal},        // no digits after '#': part of the name
      {"HUD/Bar#x", nullptr},           // nor is "Bar#x" an index
      {"HUD/Off", p.off},               // inactive objects are found too
      {"HUD//Bar#1/Fill", p.fill},      // empty segments stay in place
      {"/HUD/Bar/", p.bar0},
      {"./HUD/./Bar#1/Fill", p.fill},   // "." segments too
      {"", nullptr},                    // no names: nothing, from the roots
      {".", nullptr},
      {"Nope", nullptr},
      {"HUD/Nope/Fill", nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(p.s.findPath(c.path), c.want) << "'" << c.path << "'";
}

TEST(ObjectPath, BelowAnObject) {
  PathScene p;
  struct Case {
    std::string path;
    SceneObject* want;
  };
  const Case cases[] = {
      {"", p.hud},      {".", p.hud},          {"Bar", p.bar0},  {"Bar#1/Fill", p.fill},
      {"./Bar#1", p.bar1}, {"Bar#2", nullptr}, {"HUD", nullptr}, {"Fill", nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(p.hud->findPath(c.path), c.want) << "'" << c.path << "'";
    EXPECT_EQ(findBelow(*p.hud, c.path), c.want) << "'" << c.path << "'";
  }
}

TEST(ObjectPath, PathOfReadsBack) {
  PathScene p;
  for (SceneObject* o : {p.hud, p.bar0, p.bar1, p.fill, p.hud1, p.extra, p.off}) {
    EXPECT_EQ(p.s.findPath(p.s.pathOf(o)), o) << p.s.pathOf(o);
  }
  EXPECT_EQ(p.s.pathOf(p.fill), "HUD/Bar#1/Fill");
}

}  // namespace
}  // namespace sky
