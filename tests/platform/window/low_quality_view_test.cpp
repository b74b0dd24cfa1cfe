// At low quality the 3D view is drawn into a smaller target and stretched over the window;
// the UI is drawn after it at the window's own resolution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/render/render_service.h"
#include "platform/render/scaled_target.h"
#include "platform/window/gl_window.h"
#include "platform/window/window_front_end.h"
#include "tests/platform/render/gl_fixture.h"
#include "tests/platform/window/window_fixture.h"

namespace sky::render {
namespace {

using testing::WindowScene;

TEST(ScaledTarget, SidesRoundAndStayInsideTheWindow) {
  struct Case { int side; float scale; int expected; };
  const Case cases[] = {
      {1280, 0.7f, 896}, {720, 0.7f, 504}, {181, 0.7f, 127},  // 126.7 rounds up
      {1280, 1.0f, 1280}, {3, 0.1f, 1},                         // never below one pixel
      {640, 2.0f, 640}, {640, -1.0f, 1}, {0, 0.7f, 1},          // no larger than the window
  };
  for (const Case& c : cases) EXPECT_EQ(ScaledTarget::scaledSide(c.side, c.scale), c.expected) << c.side << " " << c.scale;
}

int channelDelta(const RgbaImage& a, const RgbaImage& b, int x, int y) {
  int d = 0;
  for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(static_cast<int>(a.at(x, y)[c]) - static_cast<int>(b.at(x, y)[c])));
  return d;
}

// The same scene at both qualities in a window opened at low, which has no depth buffer: low
// draws its view at 0.65 of each side, the stretched view reaches every edge of the window
// (floor in the bottom corners, sky in the top ones), the bar, a UI rect, has the same crisp
// edge pixel for pixel, and high still hides the floor behind the box.
TEST(WindowFrontEnd, LowQualityStretchesASmallerViewUnderAFullSizeUi) {
  const auto run = testing::runInChild([](std::string& out) -> std::string {
    WindowScene w;
    window::WindowOptions o = testing::hiddenOptions(320, 180);
    o.lowQuality = true;
    std::string error;
    auto fe = window::WindowFrontEnd::open(w.engine, o, error);
    if (!fe) return error;
    auto* rs = w.engine.service<RenderService>();
    if (rs == nullptr) return "no renderer";
    out += fe->glWindow().hasDepth() ? "depth " : "no depth ";
    RgbaImage frames[2];
    for (int i = 0; i < 2; ++i) {
      rs->setQuality(i == 0 ? RenderQuality::Low : RenderQuality::High);
      if (!fe->frame(w.engine, [&] {
            w.engine.runFrame(1.0f / 60.0f);
            frames[i] = fe->glWindow().capture();
            return true;
          })) {
        return "no frame";
      }
      out += std::to_string(rs->viewWidth()) + "x" + std::to_string(rs->viewHeight()) + " ";
    }
    const RgbaImage &low = frames[0], &high = frames[1];
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{318, 1}, std::pair{1, 178}, std::pair{318, 178}}) {
      if (channelDelta(low, high, x, y) > 24) return "the low view does not reach " + std::to_string(x) + "," + std::to_string(y);
    }
    // The bar: 400x40 reference pixels at (0, 300) from the centre, half filled from the left.
    const ScreenRect bar = w.ui->screenRect(*w.bar).value();
    const int y = static_cast<int>(bar.y + bar.h * 0.5f), left = static_cast<int>(bar.x + 0.5f);
    for (int x = left - 3; x <= left + 3; ++x) {
      if (channelDelta(low, high, x, y) > 2) return "the bar's edge differs at x " + std::to_string(x);
    }
    if (!(low.at(left + 2, y)[2] > 200 && low.at(left + 2, y)[0] < 60)) return "no bar at its place";
    for (const RgbaImage* f : {&low, &high}) {
      const uint8_t* box = f->at(126, 81);
      if (!(box[0] > 2 * box[1] && box[0] > 2 * box[2])) return "the box's face is not red";
    }
    return "";
  });
  ASSERT_TRUE(run.ok) << run.error;
  EXPECT_EQ(run.output, "no depth 208x117 320x180 ");
}

}  // namespace
}  // namespace sky::render
