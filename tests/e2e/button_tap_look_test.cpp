// Every button of every shipped scene ends a tap at its normal size: whatever its handlers
// do to its look while it is pressed, it never stays shrunk.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli.h"
#include "app/game_setup.h"
#include "platform/core/scene.h"
#include "platform/store/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layer.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::test {
namespace {

std::vector<SceneObject*> buttonsOf(const Scene& scene) {
  std::vector<SceneObject*> out;
  for (SceneObject* o : scene.allObjects()) {
    if (o->getComponent<Button>() != nullptr) out.push_back(o);
  }
  return out;
}

// A tap as a player's finger makes it: through the UI layer when a tap at the centre reaches
// the button; where something else of the freshly opened screen lies over it, the button's
// events in the UI's order (press, release, click).
void tap(UiLayer& ui, SceneObject& obj) {
  for (SceneObject* o = &obj; o != nullptr; o = o->parent()) o->setActive(true);
  Button* b = obj.getComponent<Button>();
  b->interactable = true;
  const auto rect = ui.screenRect(obj);
  if (rect) {
    const auto items = ui.interactables();
    for (const UiItem& item : items) {
      if (item.object == &obj && item.reachable) {
        ui.tapAt(rect->center());
        return;
      }
    }
  }
  b->onPress.invoke();
  b->onRelease.invoke();
  b->onClick.invoke();
}

TEST(ButtonTapLook, EveryButtonOfEverySceneEndsATapAtScaleOne) {
  TempDir save;
  app::Options o;
  o.headless = true;
  o.saveDir = (save.path() / "save").string();
  o.ads = "fill";
  app::Game game;
  std::string error;
  const std::filesystem::path assets = std::string(SKYBUS_SOURCE_DIR) + "/assets";
  ASSERT_TRUE(app::buildGame(o, assets, game, error)) << error;
  Engine& e = *game.engine;
  game.store->setInt("levelno", 1);
  UiLayer* ui = e.service<UiLayer>();
  ASSERT_NE(ui, nullptr);

  int tapped = 0;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "scenes")) {
    const std::string file = entry.path().filename().string();
    if (file == "buildlist.json") continue;
    int index = -1;
    for (int i = 0; i < e.sceneCount(); ++i) {
      if (e.buildList()[static_cast<size_t>(i)] == file) index = i;
    }
    ASSERT_GE(index, 0) << file << " is not in the build list";
    ASSERT_TRUE(e.loadNow(index)) << file << ": " << e.lastError();
    const size_t count = buttonsOf(e.scene()).size();
    for (size_t k = 0; k < count; ++k) {
      // A fresh screen for each button, so no earlier tap has changed what it does.
      ASSERT_TRUE(e.loadNow(index)) << file << ": " << e.lastError();
      const std::vector<SceneObject*> buttons = buttonsOf(e.scene());
      ASSERT_EQ(buttons.size(), count) << file;
      SceneObject* b = buttons[k];
      const std::string path = b->path();
      tap(*ui, *b);
      ++tapped;
      const Vec3 s = b->localScale();
      EXPECT_TRUE(s.x == 1.0f && s.y == 1.0f && s.z == 1.0f)
          << file << ": " << path << " ends the tap at scale " << s.x;
    }
  }
  EXPECT_GT(tapped, 40);
}

}  // namespace
}  // namespace sky::test
