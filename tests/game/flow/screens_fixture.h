#pragma once
// The shipped screens on the game fixture: the real build list and scene files, taps on UI
// objects by path as a player's finger would land on their centre.
#include <gtest/gtest.h>

#include <string>

#include "app/game_setup.h"
#include "platform/data/scene_loader.h"
#include "platform/ui/ui_layer.h"
#include "tests/game/game_fixture.h"

namespace sky {

struct ScreensFixture : GameFixture {
  ScreensFixture() {
    app::registerAllTypes();
    std::string err;
    EXPECT_TRUE(installSceneData(*engine, std::string(SKYBUS_SOURCE_DIR) + "/assets", err)) << err;
  }
  bool open(int index) {
    const bool ok = engine->loadNow(index);
    EXPECT_TRUE(ok) << engine->lastError();
    engine->runFrame();
    return ok;
  }
  SceneObject* at(const std::string& path) const {
    SceneObject* o = engine->scene().findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  // Taps the centre of the object's rect; returns the path of what took the press ("" none).
  std::string tap(const std::string& path) {
    SceneObject* o = at(path);
    auto* ui = engine->service<UiLayer>();
    if (o == nullptr || ui == nullptr) return "";
    const auto rect = ui->screenRect(*o);
    EXPECT_TRUE(rect.has_value()) << path;
    if (!rect) return "";
    SceneObject* took = ui->tapAt(rect->center());
    return took != nullptr ? engine->scene().pathOf(took) : "";
  }
};

}  // namespace sky
