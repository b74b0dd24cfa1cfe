#pragma once
// A tiny scene for the windowed tests, built in code: an engine with Input, the UI layer and
// the sound mixer; a camera over a floor with a box and a lamp; a canvas with a half-filled
// bar, a pressed (scaled) button, a label, a slider and the joystick.
#include <memory>

#include "platform/assembly/engine_assembly.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/look/camera.h"
#include "platform/look/mesh_look.h"
#include "platform/sound/sound_mixer.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_layer.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/virtual_joystick.h"
#include "platform/window/window_front_end.h"

namespace sky::render::testing {

// A hidden window without sound, stepping 1/60 s a frame.
inline window::WindowOptions hiddenOptions(int w, int h) {
  window::WindowOptions o;
  o.width = w;
  o.height = h;
  o.hidden = true;
  o.vsync = false;
  o.audio = false;
  o.fixedFrameDt = 1.0f / 60.0f;
  return o;
}

struct WindowScene {
  AssembledEngine built = assembleEngine(windowed());
  Engine& engine = *built.engine;
  Input* input = built.input;
  UiLayer* ui = built.ui;
  SoundMixer* mixer = built.sound;
  SceneObject* bar = nullptr;
  SceneObject* button = nullptr;
  SceneObject* label = nullptr;
  int clicks = 0;

  // Input, the UI layer and the sound mixer; the test's window adds the renderer.
  static AssemblyConfig windowed() {
    AssemblyConfig c = AssemblyConfig::bare();
    c.input = c.ui = c.sound = true;
    c.links = LinkOpener::Recording;
    return c;
  }

  WindowScene() {
    Scene& s = engine.scene();
    SceneObject* cam = s.create("Camera");
    cam->setLocalPosition({0, 3, -8});
    cam->setLocalEulerAngles({15, 0, 0});
    cam->addComponent<Camera>();
    look(s.create("Floor"), MeshShape::Plane, {0, 0, 0}, {30, 1, 30}, {0.35f, 0.55f, 0.35f, 1});
    look(s.create("Box"), MeshShape::Box, {-2, 1, 2}, {2, 2, 2}, {0.85f, 0.2f, 0.15f, 1});
    MeshLook* lamp = look(s.create("Lamp"), MeshShape::Sphere, {2, 1.5f, 2}, {1, 1, 1}, {0.2f, 0.2f, 0.2f, 1});
    lamp->setEmissive({1.0f, 0.85f, 0.3f, 1});

    SceneObject* canvas = s.create("Canvas");
    canvas->addComponent<Canvas>();
    bar = rect(canvas, "Bar", {400, 40}, {0, 300});
    Image* img = bar->addComponent<Image>();
    img->color = {0.1f, 0.3f, 0.9f, 1};
    img->setFillAmount(0.5f);
    button = rect(canvas, "Pause", {200, 100}, {500, 260});
    button->addComponent<Image>()->color = {0.95f, 0.95f, 0.95f, 1};
    button->addComponent<Button>()->onClick.add([this] { ++clicks; });
    button->setLocalScale({0.8f, 0.8f, 1});  // the press look the scripts set
    label = rect(canvas, "Title", {600, 80}, {0, 200});
    auto* text = label->addComponent<TextLabel>();
    text->text = "SkyBus 42";
    text->fontSize = 48;
    text->color = {0, 0, 0, 1};
    SceneObject* lever = rect(canvas, "Lever", {60, 300}, {560, -150});
    auto* slider = lever->addComponent<Slider>();
    slider->minValue = -1;
    slider->maxValue = 1;
    slider->direction = SliderDirection::BottomToTop;
    slider->setValueWithoutNotify(0.5f);
    rect(canvas, "Stick", {200, 200}, {-500, -220})->addComponent<VirtualJoystick>();
  }

  MeshLook* look(SceneObject* o, MeshShape shape, Vec3 pos, Vec3 size, Color c) {
    o->setLocalPosition(pos);
    auto* l = o->addComponent<MeshLook>();
    l->shape = shape;
    l->size = size;
    l->color = c;
    return l;
  }
  SceneObject* rect(SceneObject* parent, const char* name, Vec2 size, Vec2 pos) {
    SceneObject* o = engine.scene().create(name, parent);
    auto* r = o->addComponent<UiRect>();
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
  }
};

}  // namespace sky::render::testing
