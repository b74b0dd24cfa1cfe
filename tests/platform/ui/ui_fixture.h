#pragma once
// A small engine with Input and the UI layer, and helpers that build UI trees in code.
#include <memory>
#include <string>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/virtual_joystick.h"

namespace sky::test {

struct UiFixture {
  // Input first, so its beginFrame queues this frame's pointers, then the UI layer.
  AssembledEngine built = assembleEngine(uiOnly());
  Engine& engine = *built.engine;
  Input* input = built.input;
  UiLayer* ui = built.ui;

  static AssemblyConfig uiOnly() {
    AssemblyConfig c = AssemblyConfig::bare();
    c.input = c.ui = true;
    return c;
  }

  SceneObject* canvas(const std::string& name, int32_t sortOrder = 0) {
    SceneObject* o = engine.scene().create(name);
    o->addComponent<Canvas>()->sortOrder = sortOrder;
    return o;
  }
  // A UI object pinned at the centre of its parent (anchors 0.5), offset by pos.
  SceneObject* rect(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos = {0, 0}) {
    SceneObject* o = engine.scene().create(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
  }
  // A button with an Image, counting its events.
  struct Counted {
    SceneObject* obj = nullptr;
    int press = 0, release = 0, click = 0;
  };
  void count(Button* b, Counted& c) {
    b->onPress.add([&c] { ++c.press; });
    b->onRelease.add([&c] { ++c.release; });
    b->onClick.add([&c] { ++c.click; });
  }
  Counted& button(SceneObject* parent, const std::string& name, Vec2 size, Vec2 pos,
                  Counted& c) {
    c.obj = rect(parent, name, size, pos);
    c.obj->addComponent<Image>();
    count(c.obj->addComponent<Button>(), c);
    return c;
  }
  Vec2 centreOf(SceneObject* o) { return ui->screenRect(*o).value().center(); }
  void push(PointerEvent::Type t, int id, Vec2 p) { input->pushPointer(PointerEvent{t, id, p}); }
};

}  // namespace sky::test
