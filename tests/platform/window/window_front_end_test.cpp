// The windowed front end on the fixture scene: the frame it draws (looks, fill, press scale,
// text), pointers and keys from SDL events, screenshots and bench figures.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/render/font_atlas.h"
#include "platform/render/render_service.h"
#include "platform/render/ui_draw_list.h"
#include "platform/render/ui_transition.h"
#include "platform/look/mesh_look.h"
#include "platform/window/gl_window.h"
#include "platform/window/window_front_end.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/window/window_fixture.h"

namespace sky::render {
namespace {

using testing::hiddenOptions;
using testing::WindowScene;

TEST(UiRender, DrawListFollowsTheUiLayer) {
  WindowScene w;
  w.ui->setScreenSize(640, 360);  // half the reference size: everything at scale 0.5
  const auto prims = buildUiDrawList(*w.ui);
  const ScreenRect bar = w.ui->screenRect(*w.bar).value();
  const ScreenRect button = w.ui->screenRect(*w.button).value();
  int rects = 0, grooves = 0, circles = 0, texts = 0;
  bool sawBar = false, sawButton = false;
  for (const UiPrimitive& p : prims) {
    if (p.kind == UiPrimitive::Kind::Rect && p.color.b > 0.8f && p.color.r < 0.2f) {
      sawBar = true;
      EXPECT_FLOAT_EQ(p.rect.x, bar.x);
      EXPECT_FLOAT_EQ(p.rect.w, bar.w * 0.5f);  // filled halfway from the left
    }
    if (p.kind == UiPrimitive::Kind::Rect && p.color.r > 0.9f) {
      sawButton = true;
      EXPECT_FLOAT_EQ(p.rect.w, button.w * 0.8f);  // pressed look, about its centre
      EXPECT_FLOAT_EQ(p.rect.center().x, button.center().x);
      EXPECT_FLOAT_EQ(p.rect.center().y, button.center().y);
    }
    if (p.kind == UiPrimitive::Kind::Text) {
      EXPECT_EQ(p.text, "SkyBus 42");
      EXPECT_FLOAT_EQ(p.fontPx, 24.0f);  // 48 reference pixels at scale 0.5
    }
    rects += p.kind == UiPrimitive::Kind::Rect;
    grooves += p.kind == UiPrimitive::Kind::RoundRect;
    circles += p.kind == UiPrimitive::Kind::Circle;
    texts += p.kind == UiPrimitive::Kind::Text;
  }
  EXPECT_TRUE(sawBar);
  EXPECT_TRUE(sawButton);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(rects, 2);    // bar, button
  EXPECT_EQ(grooves, 1);  // the slider's track
  EXPECT_EQ(circles, 3);  // slider handle, joystick ring and knob
  w.bar->setActive(false);
  EXPECT_EQ(buildUiDrawList(*w.ui).size(), prims.size() - 1);
}

TEST(WindowFrontEnd, ScreenshotOfTheFixtureMatchesReference) {
  const auto file = std::filesystem::temp_directory_path() / "skybus_window_fixture.png";
  std::filesystem::remove(file);
  const auto run = testing::runInChild([&](std::string& renderer) -> std::string {
    WindowScene w;
    auto o = hiddenOptions(640, 360);
    o.screenshotFile = file.string();
    o.screenshotAt = 0.1;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, o, error);
    if (!fe) return error;
    renderer = fe->rendererName();
    const int rc = fe->run(w.engine, 5.0);
    if (rc != 0) return "run returned " + std::to_string(rc);
    if (!fe->finished()) return "no screenshot taken";
    if (w.engine.time().time() < 0.1 - 1e-6 || w.engine.time().time() > 0.1 + 1.0 / 60.0) return "taken at the wrong time";
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
  RgbaImage frame;
  std::string error;
  ASSERT_TRUE(readPng(file, frame, error)) << error;
  ASSERT_EQ(frame.width, 640);
  ASSERT_EQ(frame.height, 360);
  // Bar: 400x40 reference pixels at y +300, i.e. 200x20 here at the top; its left half blue.
  const uint8_t* filled = frame.at(320 - 60, 30);
  EXPECT_GT(filled[2], 180);
  EXPECT_LT(filled[0], 60);
  const uint8_t* empty = frame.at(320 + 60, 30);
  EXPECT_FALSE(empty[2] > 180 && empty[0] < 60);
  // The label draws dark glyph pixels in its rect; the sky around it has none.
  int dark = 0;
  for (int y = 65; y < 95; ++y) {
    for (int x = 240; x < 400; ++x) dark += frame.at(x, y)[0] < 60 && frame.at(x, y)[2] < 60;
  }
  EXPECT_GT(dark, 100);
  // The button is drawn at 0.8 of its 100x50 screen rect: white inside, not at the rect's edge.
  const uint8_t* inside = frame.at(570, 50);
  EXPECT_GT(inside[0], 230);
  const uint8_t* edge = frame.at(570 + 47, 50);
  EXPECT_LT(edge[0], 230);
  testing::expectMatchesReference(frame, run.output, "window_fixture");
}

TEST(UiTransitionFade, OpacityFallsFromOneToNothingInAFifthOfASecond) {
  struct Case { float elapsed; float low, high; };
  const Case cases[] = {{-1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.05f, 0.8f, 0.9f}, {0.1f, 0.49f, 0.51f},
                        {0.15f, 0.1f, 0.2f}, {0.2f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}};
  float last = 2.0f;
  for (const Case& c : cases) {
    const float o = UiTransition::opacityAt(c.elapsed);
    EXPECT_GE(o, c.low) << c.elapsed;
    EXPECT_LE(o, c.high) << c.elapsed;
    EXPECT_LE(o, last) << c.elapsed;
    last = o;
  }
}

// A scene load at the end of a frame: the next frames show the old frame fading out over the
// new scene, gone after the fade's fifth of a second; every frame still runs the engine.
TEST(WindowFrontEnd, SceneLoadFadesTheOldFrameOutOverTheNew) {
  const auto run = testing::runInChild([&](std::string& renderer) -> std::string {
    WindowScene w;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, hiddenOptions(320, 180), error);
    if (!fe) return error;
    renderer = fe->rendererName();
    auto* rs = w.engine.service<RenderService>();
    auto* floor = w.engine.scene().find("Floor")->getComponent<MeshLook>();
    if (rs == nullptr || floor == nullptr) return "no renderer or floor";
    std::vector<RgbaImage> frames;  // as drawn, before each swap
    int n = 0;
    auto step = [&](bool load) {
      return fe->frame(w.engine, [&] {
        w.engine.runFrame(1.0f / 60.0f);
        frames.push_back(fe->glWindow().capture());
        if (load) {
          floor->color = {0.1f, 0.2f, 0.95f, 1};
          rs->sceneLoaded(0);  // as the engine tells its services after a load
        }
        ++n;
        return true;
      });
    };
    for (int i = 0; i < 3; ++i) if (!step(false)) return "no frame";
    if (!step(true)) return "no frame";
    for (int i = 0; i < 20; ++i) if (!step(false)) return "no frame";
    if (n != 24) return "frames skipped";
    // The floor fills the bottom middle of the frame.
    auto blueOf = [&](const RgbaImage& f) { return static_cast<int>(f.at(160, 170)[2]); };
    auto greenOf = [&](const RgbaImage& f) { return static_cast<int>(f.at(160, 170)[1]); };
    const int oldBlue = blueOf(frames[3]), newBlue = blueOf(frames[23]);
    if (!(newBlue > oldBlue + 100)) return "the new floor is not blue: " + std::to_string(oldBlue) + " -> " + std::to_string(newBlue);
    // The first new frame is still nearly the old one, the middle of the fade between, the end the new.
    if (std::abs(blueOf(frames[4]) - oldBlue) > 25) return "first new frame shows no old frame over it";
    const int mid = blueOf(frames[10]);
    if (!(mid > oldBlue + 20 && mid < newBlue - 20)) return "no fade halfway: " + std::to_string(mid);
    if (std::abs(blueOf(frames[17]) - newBlue) > 3 || std::abs(greenOf(frames[17]) - greenOf(frames[23])) > 3)
      return "the old frame still shows after the fade";
    if (rs->transition()->fading()) return "still fading";
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
}

TEST(WindowFrontEnd, MouseActsAsOneTouchAndKeysReachInput) {
  const auto run = testing::runInChild([](std::string&) -> std::string {
    WindowScene w;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, hiddenOptions(640, 360), error);
    if (!fe) return error;
    auto frame = [&] {
      fe->pump(w.engine);
      w.engine.runFrame(fe->step());
      fe->present(w.engine);
    };
    frame();
    const Vec2 c = w.ui->screenRect(*w.button).value().center();
    const float rx = fe->glWindow().pixelRatioX(), ry = fe->glWindow().pixelRatioY();
    auto mouse = [&](Uint32 type, Vec2 p) {
      SDL_Event e{};
      e.type = type;
      e.button.which = 0;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = static_cast<Sint32>(p.x / rx);
      e.button.y = static_cast<Sint32>(p.y / ry);
      e.button.windowID = fe->glWindow().windowId();
      SDL_PushEvent(&e);
    };
    mouse(SDL_MOUSEBUTTONDOWN, c);
    frame();
    if (w.clicks != 0) return "clicked on press";
    mouse(SDL_MOUSEBUTTONUP, c);
    frame();
    if (w.clicks != 1) return "no click after press and release, clicks " + std::to_string(w.clicks);
    // A drag that ends off the button is no click.
    mouse(SDL_MOUSEBUTTONDOWN, c);
    frame();
    mouse(SDL_MOUSEBUTTONUP, {5, 5});
    frame();
    if (w.clicks != 1) return "a release off the button clicked";

    auto key = [&](Uint32 type, SDL_Keycode k) {
      SDL_Event e{};
      e.type = type;
      e.key.keysym.sym = k;
      e.key.windowID = fe->glWindow().windowId();
      SDL_PushEvent(&e);
    };
    key(SDL_KEYDOWN, SDLK_w);
    key(SDL_KEYDOWN, SDLK_ESCAPE);
    frame();
    if (!w.input->getKey(Key::W) || !w.input->getKeyDown(Key::W)) return "W not held";
    if (!w.input->backDown()) return "Escape is not the back key";
    key(SDL_KEYUP, SDLK_w);
    frame();
    if (w.input->getKey(Key::W) || !w.input->getKeyUp(Key::W)) return "W not released";
    return "";
  });
  EXPECT_TRUE(run.ok) << run.error;
}

TEST(WindowFrontEnd, BenchCountsFramesAndStops) {
  const auto run = testing::runInChild([](std::string& out) -> std::string {
    WindowScene w;
    auto o = hiddenOptions(320, 180);
    o.benchFrames = 12;
    o.fixedFrameDt = 0.0f;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, o, error);
    if (!fe) return error;
    if (fe->run(w.engine, 30.0) != 0) return "bench failed";
    if (!fe->finished() || fe->frameTimes().size() != 12) return "ran " + std::to_string(fe->frameTimes().size()) + " frames";
    for (double ms : fe->frameTimes()) {
      if (!(ms > 0.0)) return "a frame took no time";
    }
    out = "ok";
    return "";
  });
  EXPECT_TRUE(run.ok) << run.error;
}

TEST(WindowFrontEnd, NoDisplayIsOneLine) {
  const auto run = testing::runInChild([](std::string& out) -> std::string {
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowScene w;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, hiddenOptions(320, 180), error);
    if (fe) return "opened a window without a display";
    out = error;
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.output.rfind("no display", 0), 0u) << run.output;
  EXPECT_EQ(run.output.find('\n'), std::string::npos);
}

// A damaged font: the window still opens, its text in the second font, and the log says why.
TEST(WindowFrontEnd, ADamagedFontFallsBackToTheSecondWithALine) {
  const auto font = std::filesystem::temp_directory_path() / ("skybus_damaged_font_" + std::to_string(::getpid()) + ".ttf");
  {
    std::ifstream in(FontAtlas::defaultFontPath(), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 12u);
    bytes[4] = bytes[5] = '\xff';  // 65,535 tables
    std::ofstream(font, std::ios::binary) << bytes;
  }
  const auto run = testing::runInChild([&](std::string& out) -> std::string {
    WindowScene w;
    auto o = hiddenOptions(320, 180);
    o.fontPath = font.string();
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, o, error);
    if (!fe) return error;
    fe->run(w.engine, 0.05);
    for (const std::string& line : w.engine.log().recent()) {
      if (line.find("damaged font") != std::string::npos) out += line;
    }
    return "";
  });
  std::filesystem::remove(font);
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.output, "damaged font " + font.string() + ": the table directory of 65535 tables runs past the end "
            "of the file; text in " + FontAtlas::fallbackFontPath().string() + " instead");
}

// The quality the player picks in the settings reaches the renderer on the next frame, and a
// change between frames shows at once.
TEST(WindowFrontEnd, QualityAskedBeforeEveryFrame) {
  const auto run = testing::runInChild([](std::string& out) -> std::string {
    WindowScene w;
    bool low = true;
    auto o = hiddenOptions(320, 180);
    o.lowQuality = false;  // the asked quality wins over the fixed one
    o.lowQualityNow = [&low] { return low; };
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, o, error);
    if (!fe) return error;
    const auto* renderer = w.engine.service<RenderService>();
    if (renderer == nullptr) return "no renderer";
    const auto quality = [&] { return renderer->lastFrame().quality == RenderQuality::Low ? 'L' : 'H'; };
    fe->frame(w.engine);
    out += quality();
    low = false;
    fe->frame(w.engine);
    out += quality();
    low = true;
    fe->frame(w.engine);
    out += quality();
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.output, "LHL");
}

}  // namespace
}  // namespace sky::render
