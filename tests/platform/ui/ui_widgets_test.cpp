/*
 * Checks the values that UI widgets hold and pass on: cached label text, image fill, slider
 * positions, joystick axes and the fields they reflect. A press ties a pointer id to the slider or
 * stick under it; later moves of that id change the slider's value or the input axes until the
 * pointer lifts or the widget is hidden. Slider listeners hear of changes, while joystick results
 * are read back from Input. Events queued with push need a runFrame before their effect can be
 * read, whereas direct calls on the UI layer take effect at once.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/data/type_registry.h"
#include "platform/ui/event_fields.h"
#include "platform/ui/shown_value.h"
#include "platform/ui/text_label.h"
#include "platform/data/field_codecs.h"
#include "tests/platform/ui/ui_fixture.h"

namespace sky::test {
namespace {

// The read-out builds its text only when the value changes, yet a label someone else wrote in
// between shows the value again at the next frame.
TEST(UiShownValue, RebuildsOnNewValueOrForeignText) {
  TextLabel label;
  ShownValue<int> shown;
  int built = 0;
  auto show = [&](int v) {
    // The text comes from a callback rather than a ready string, so a frame that changes nothing
    // costs no string building; built counts how often it ran.
    shown.show(label, v, [&] {
      ++built;
      return std::to_string(v) + " m";
    });
  };
  show(5);
  EXPECT_EQ(label.text, "5 m");
  show(5);
  EXPECT_EQ(built, 1);
  show(6);
  EXPECT_EQ(label.text, "6 m");
  EXPECT_EQ(built, 2);
  label.text.clear();  // the HUD hides it
  show(6);
  EXPECT_EQ(label.text, "6 m");
  label.text = "STOP";
  show(6);
  EXPECT_EQ(label.text, "6 m");
  // The four builds are for 5, for 6, after the clear and after STOP. The repeated show(5) adds
  // none, as both value and text still matched.
  EXPECT_EQ(built, 4);
}

TEST(UiImage, FillAmountClampsInFloat) {
  UiFixture f;
  auto* img = f.rect(f.canvas("C"), "Bar", {100, 10})->addComponent<Image>();
  img->setFillAmount(0.0f);
  for (int i = 0; i < 100; ++i) img->setFillAmount(img->fillAmount() + 0.01f);
  EXPECT_LT(img->fillAmount(), 1.0f);  // float rounding keeps a hundred steps just short
  EXPECT_GT(img->fillAmount(), 0.999f);
  img->setFillAmount(img->fillAmount() + 0.01f);
  EXPECT_EQ(img->fillAmount(), 1.0f);  // the 101st is clamped to exactly 1
  img->setFillAmount(-0.5f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  img->setFillAmount(0.25f);
  EXPECT_EQ(img->fillAmount(), 0.25f);
  // NaN compares false with both ends of the range, so ordinary clamping need not catch it; the
  // result has to be a definite 0.
  img->setFillAmount(std::nanf(""));
  EXPECT_EQ(img->fillAmount(), 0.0f);
}

// A lever from -1 to 1 that records each reported value and counts releases. Its listeners capture
// this, so a fixture must stay where it was constructed. The change listener reads the value back
// from the slider, which means the new value must be stored before the event is raised.
struct SliderFixture : UiFixture {
  SliderFixture() {
    root = canvas("Canvas");
    obj = rect(root, "Lever", {200, 40});  // x 540..740 at 1280x720
    slider = obj->addComponent<Slider>();
    slider->minValue = -1.0f;
    slider->maxValue = 1.0f;
    slider->onValueChanged.add([this] { changes.push_back(slider->value()); });
    slider->onRelease.add([this] { ++releases; });
  }
  SceneObject* root = nullptr;
  SceneObject* obj = nullptr;
  Slider* slider = nullptr;
  std::vector<float> changes;
  int releases = 0;
};

TEST(UiSlider, DragSetsTheValueAlongItsRect) {
  SliderFixture f;
  const float y = f.centreOf(f.obj).y;
  f.ui->pressAt({540, y});
  f.ui->pointerMove(UiLayer::kDriverPointer, {640, y});
  f.ui->pointerMove(UiLayer::kDriverPointer, {640, y});  // no change, no event
  f.ui->pointerMove(UiLayer::kDriverPointer, {690, 0});  // off the rect vertically still counts
  f.ui->pointerMove(UiLayer::kDriverPointer, {900, y});  // past the end: clamped
  EXPECT_EQ(f.releases, 0);
  f.ui->releaseAt({900, y});
  // Six pointer calls give four changes. The press alone sets -1 at the left end, and x 690 gives
  // (690 - 540) / 200 = 0.75 of the way, which is 0.5 on a range of -1 to 1. The repeated move and
  // the release at x 900 add nothing.
  EXPECT_EQ(f.changes, (std::vector<float>{-1.0f, 0.0f, 0.5f, 1.0f}));
  EXPECT_EQ(f.releases, 1);
  // Moves after the release do nothing.
  f.ui->pointerMove(UiLayer::kDriverPointer, {540, y});
  EXPECT_EQ(f.slider->value(), 1.0f);
}

TEST(UiSlider, DirectionPicksWhichEndIsMin) {
  SliderFixture f;
  // Both 125 in x and 150 in y lie a quarter of the way from the left or top edge, giving -0.5, or
  // 0.5 when the opposite end is the minimum. The other coordinate of each point is outside the
  // rect on purpose, as it must not matter. Screen y grows downwards, so 1000 is below the bottom
  // and clamps to -1.
  const ScreenRect r{100, 100, 100, 200};
  const struct {
    SliderDirection d;
    Vec2 p;
    float v;
  } cases[] = {{SliderDirection::LeftToRight, {125, 0}, -0.5f},
               {SliderDirection::RightToLeft, {125, 0}, 0.5f},
               {SliderDirection::BottomToTop, {0, 150}, 0.5f},
               {SliderDirection::TopToBottom, {0, 150}, -0.5f},
               {SliderDirection::BottomToTop, {0, 1000}, -1.0f}};
  for (const auto& c : cases) {
    f.slider->direction = c.d;
    EXPECT_FLOAT_EQ(f.slider->valueAt(c.p, r), c.v) << static_cast<int>(c.d);
  }
}

// The result tells whether the slider may be operated, not whether its value changed: a repeated
// value and NaN still return true without an event. A slider that is not interactable or sits
// under a hidden canvas returns false and keeps its value.
TEST(UiSlider, ProgrammaticSetActsLikeADrag) {
  SliderFixture f;
  EXPECT_TRUE(f.ui->setSliderValue(*f.slider, 0.5f));
  EXPECT_TRUE(f.ui->setSliderValue(*f.slider, 0.5f));  // same value: no event
  EXPECT_TRUE(f.ui->setSliderValue(*f.slider, 7.0f));  // clamped to max
  EXPECT_TRUE(f.ui->setSliderValue(*f.slider, std::nanf("")));  // ignored
  EXPECT_EQ(f.changes, (std::vector<float>{0.5f, 1.0f}));
  f.slider->interactable = false;
  EXPECT_FALSE(f.ui->setSliderValue(*f.slider, -1.0f));
  f.slider->interactable = true;
  f.root->setActive(false);
  EXPECT_FALSE(f.ui->setSliderValue(*f.slider, -1.0f));
  EXPECT_EQ(f.slider->value(), 1.0f);
}

struct StickFixture : UiFixture {
  StickFixture() {
    SceneObject* root = canvas("Canvas");
    stick = rect(root, "Stick", {200, 200}, {-400, -100});
    stick->addComponent<VirtualJoystick>();
    centre = centreOf(stick);
  }
  SceneObject* stick = nullptr;
  Vec2 centre{0.0f};
};

TEST(UiJoystick, DragPublishesAxesAndReleaseRecentres) {
  StickFixture f;
  const int id = 3;
  f.push(PointerEvent::Type::Down, id, f.centre);
  f.push(PointerEvent::Type::Move, id, f.centre + Vec2{100, 0});  // right edge: full right
  f.engine.runFrame();
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(f.input->axis("Vertical"), 0.0f);
  f.push(PointerEvent::Type::Move, id, f.centre + Vec2{0, -50});  // screen y down is stick up
  f.engine.runFrame();
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(f.input->axis("Vertical"), 0.5f);
  // Offsets are measured from the stick's centre, not from the previous move. Here (3, 3) radii is
  // scaled back to length 1, so each axis has size 0.7071, with vertical negative because the
  // finger is below the centre.
  f.push(PointerEvent::Type::Move, id, f.centre + Vec2{300, 300});  // far out: length 1
  f.engine.runFrame();
  const float h = f.input->axis("Horizontal");
  const float v = f.input->axis("Vertical");
  EXPECT_NEAR(h, std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(v, -std::sqrt(0.5f), 1e-5f);
  f.push(PointerEvent::Type::Up, id, f.centre + Vec2{300, 300});
  f.engine.runFrame();
  EXPECT_EQ(f.input->axis("Horizontal"), 0.0f);
  EXPECT_EQ(f.input->axis("Vertical"), 0.0f);
}

TEST(UiJoystick, RadiusIsInReferencePixelsAndHidingRecentres) {
  StickFixture f;
  f.ui->setScreenSize(2560, 1440);
  f.stick->getComponent<VirtualJoystick>()->radius = 50.0f;  // 100 screen pixels at scale 2
  // The centre is asked for again because f.centre was computed before the screen size changed.
  // From it, 50 pixels left over a radius of 100 gives -0.5; an unscaled radius would give -1.
  const Vec2 c = f.centreOf(f.stick);
  f.ui->pressAt(c + Vec2{-50, 0});
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal"), -0.5f);
  f.stick->setActive(false);
  EXPECT_EQ(f.input->axis("Horizontal"), 0.0f);
  // The pointer was never lifted, yet hiding the stick ended its hold, so this move must not bring
  // the axis back.
  f.ui->pointerMove(UiLayer::kDriverPointer, c + Vec2{-100, 0});
  EXPECT_EQ(f.input->axis("Horizontal"), 0.0f);
}

TEST(UiMultiTouch, JoysticksAndLeverTogether) {
  UiFixture f;
  SceneObject* root = f.canvas("Canvas");
  SceneObject* left = f.rect(root, "Left", {200, 200}, {-400, -100});
  left->addComponent<VirtualJoystick>();
  SceneObject* right = f.rect(root, "Right", {200, 200}, {400, -100});
  auto* rs = right->addComponent<VirtualJoystick>();
  // Each stick needs its own axis name, or the two would write over each other's value.
  rs->horizontalAxis = "Horizontal1";
  rs->verticalAxis = "";
  SceneObject* leverObj = f.rect(root, "Lever", {40, 200}, {0, 0});
  auto* lever = leverObj->addComponent<Slider>();
  lever->minValue = -1.0f;
  lever->direction = SliderDirection::BottomToTop;
  int leverReleases = 0;
  lever->onRelease.add([&] { ++leverReleases; });

  const Vec2 l = f.centreOf(left), r = f.centreOf(right);
  const ScreenRect lr = f.ui->screenRect(*leverObj).value();
  f.push(PointerEvent::Type::Down, 0, l + Vec2{-100, 0});
  f.push(PointerEvent::Type::Down, 1, r + Vec2{50, 0});
  f.push(PointerEvent::Type::Down, 2, {lr.center().x, lr.y});  // top of the lever
  f.engine.runFrame();
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal1"), 0.5f);
  EXPECT_FLOAT_EQ(f.input->axis("Vertical"), 0.0f);  // the right stick publishes no vertical
  EXPECT_FLOAT_EQ(lever->value(), 1.0f);

  // One finger lifts; the others keep going.
  f.push(PointerEvent::Type::Up, 0, l);
  f.push(PointerEvent::Type::Move, 2, lr.center());
  f.engine.runFrame();
  EXPECT_EQ(f.input->axis("Horizontal"), 0.0f);
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal1"), 0.5f);
  EXPECT_FLOAT_EQ(lever->value(), 0.0f);
  EXPECT_EQ(leverReleases, 0);

  // A second finger on a held stick is taken but does not steal it.
  f.push(PointerEvent::Type::Down, 4, r + Vec2{-100, 0});
  f.engine.runFrame();
  // Had pointer 4 taken over, its offset of -100 would have made this -1.
  EXPECT_FLOAT_EQ(f.input->axis("Horizontal1"), 0.5f);
  f.push(PointerEvent::Type::Up, 1, r);
  f.push(PointerEvent::Type::Up, 2, lr.center());
  f.push(PointerEvent::Type::Up, 4, r);
  f.engine.runFrame();
  EXPECT_EQ(f.input->axis("Horizontal1"), 0.0f);
  EXPECT_EQ(leverReleases, 1);
}

// The reflection each type gives the registry (registerUiTypes adds these under the same names).
template <class T>
TypeInfo reflected() {
  TypeInfo info;
  TypeBuilder<T> b(info);
  T::reflect(b);
  return info;
}

// Returns null when no field has that name. The pointer leads into t.fields, so it is valid only
// as long as t lives; calls on a temporary must use it within the same expression.
const FieldInfo* fieldOf(const TypeInfo& t, std::string_view name) {
  for (const auto& f : t.fields) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

TEST(UiTypes, ReflectTheirFields) {
  const struct {
    const char* type;
    TypeInfo info;
    std::vector<const char*> fields;
  } cases[] = {
      {"Canvas", reflected<Canvas>(), {"sortOrder"}},
      {"UiRect", reflected<UiRect>(),
       {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}},
      {"TextLabel", reflected<TextLabel>(), {"text", "color", "fontSize", "alignment"}},
      {"Image", reflected<Image>(), {"color", "fillAmount", "raycastTarget"}},
      {"Button", reflected<Button>(), {"interactable"}},
      {"Slider", reflected<Slider>(), {"value", "min", "max", "interactable", "direction"}},
      {"VirtualJoystick", reflected<VirtualJoystick>(),
       {"horizontalAxis", "verticalAxis", "radius"}},
  };
  for (const auto& c : cases) {
    for (const char* name : c.fields) {
      EXPECT_NE(fieldOf(c.info, name), nullptr) << c.type << "." << name;
    }
  }
  // Fill amount goes through its getter, so tools read the clamped value.
  Image img;
  img.setFillAmount(0.5f);
  EXPECT_EQ(fieldOf(reflected<Image>(), "fillAmount")->write(img), Json(0.5));
  TextLabel label;
  label.text = "GO";
  EXPECT_EQ(fieldOf(reflected<TextLabel>(), "text")->write(label), Json("GO"));
}

TEST(UiTypes, EventFieldsAreBindableOnceTheBindingCodecIsBuiltIn) {
  // The test is not a template, so both branches must compile whichever value the constant has.
  if constexpr (!kEventFieldsLoadable) {
    GTEST_SKIP() << "FieldCodec<Event<>> is not built in yet";
  } else {
    const TypeInfo button = reflected<Button>();
    for (const char* n : {"onPress", "onRelease", "onClick"}) {
      EXPECT_NE(fieldOf(button, n), nullptr) << n;
    }
    const TypeInfo slider = reflected<Slider>();
    for (const char* n : {"onValueChanged", "onRelease"}) {
      EXPECT_NE(fieldOf(slider, n), nullptr) << n;
    }
  }
}

}  // namespace
}  // namespace sky::test
