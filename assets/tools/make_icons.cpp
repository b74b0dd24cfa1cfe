// Draws the page's home-screen icons: a yellow flying bus under its rotor on a sky tile.
//   make_icons DIR   writes icon-192.png, icon-512.png and icon-maskable-512.png into DIR
// Shapes are signed distances, sampled 4 x 4 times a pixel for smooth edges. The maskable
// icon fills its whole square and keeps the bus inside the middle 80 %, which phones may crop
// to a circle.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba over(Rgba top, Rgba under) {
  const float a = top.a + under.a * (1.0f - top.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
  return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

// Distance to a rounded box centred at (cx, cy), negative inside.
float roundedBox(float x, float y, float cx, float cy, float halfW, float halfH, float radius) {
  const float qx = std::fabs(x - cx) - halfW + radius;
  const float qy = std::fabs(y - cy) - halfH + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float circle(float x, float y, float cx, float cy, float radius) {
  return std::hypot(x - cx, y - cy) - radius;
}

constexpr Rgba kSkyTop{0.20f, 0.56f, 0.95f, 1};
constexpr Rgba kSkyLow{0.62f, 0.85f, 1.00f, 1};
constexpr Rgba kCloud{1, 1, 1, 0.9f};
constexpr Rgba kBody{1.00f, 0.80f, 0.12f, 1};
constexpr Rgba kStripe{0.93f, 0.35f, 0.16f, 1};
constexpr Rgba kGlass{0.16f, 0.29f, 0.45f, 1};
constexpr Rgba kDark{0.13f, 0.13f, 0.16f, 1};
constexpr Rgba kHub{0.75f, 0.77f, 0.80f, 1};

// The colour at (x, y) in a unit square (y down). `inset` shrinks the bus towards the centre.
Rgba shade(float x, float y, bool rounded, float inset) {
  Rgba c = {kSkyLow.r + (kSkyTop.r - kSkyLow.r) * (1 - y), kSkyLow.g + (kSkyTop.g - kSkyLow.g) * (1 - y),
            kSkyLow.b + (kSkyTop.b - kSkyLow.b) * (1 - y), 1};
  if (circle(x, y, 0.22f, 0.80f, 0.12f) < 0 || circle(x, y, 0.34f, 0.78f, 0.15f) < 0 ||
      circle(x, y, 0.48f, 0.82f, 0.10f) < 0) {
    c = over(kCloud, c);
  }
  // The bus, in coordinates around the square's centre scaled by `inset`.
  const float bx = 0.5f + (x - 0.5f) / inset;
  const float by = 0.5f + (y - 0.5f) / inset;
  auto paint = [&](float d, Rgba colour) {
    if (d < 0) c = over(colour, c);
  };
  paint(roundedBox(bx, by, 0.5f, 0.19f, 0.025f, 0.07f, 0.01f), kDark);         // mast
  paint(roundedBox(bx, by, 0.5f, 0.13f, 0.36f, 0.025f, 0.025f), kDark);        // rotor blades
  paint(circle(bx, by, 0.5f, 0.13f, 0.04f), kHub);                             // rotor hub
  paint(roundedBox(bx, by, 0.5f, 0.47f, 0.36f, 0.20f, 0.07f), kBody);          // body
  paint(roundedBox(bx, by, 0.5f, 0.58f, 0.36f, 0.03f, 0.0f) + 0.0f, kStripe);  // livery stripe
  for (int i = 0; i < 4; ++i) {                                                // windows
    paint(roundedBox(bx, by, 0.245f + 0.13f * static_cast<float>(i), 0.40f, 0.05f, 0.065f, 0.015f), kGlass);
  }
  paint(roundedBox(bx, by, 0.82f, 0.42f, 0.035f, 0.095f, 0.015f), kGlass);     // windscreen
  for (const float wx : {0.30f, 0.70f}) {                                      // wheels
    paint(circle(bx, by, wx, 0.67f, 0.075f), kDark);
    paint(circle(bx, by, wx, 0.67f, 0.032f), kHub);
  }
  if (rounded && roundedBox(x, y, 0.5f, 0.5f, 0.5f, 0.5f, 0.22f) > 0) return {0, 0, 0, 0};
  return c;
}

bool writeIcon(const std::string& file, int size, bool maskable) {
  constexpr int kSamples = 4;
  std::vector<uint8_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float sum[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size);
          const float y = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size);
          const Rgba s = shade(x, y, !maskable, maskable ? 0.72f : 0.9f);
          sum[0] += s.r * s.a;
          sum[1] += s.g * s.a;
          sum[2] += s.b * s.a;
          sum[3] += s.a;
        }
      }
      uint8_t* out = &pixels[(static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4];
      const float alpha = sum[3] / (kSamples * kSamples);
      for (int ch = 0; ch < 3; ++ch) {
        const float straight = sum[3] > 0 ? sum[ch] / sum[3] : 0.0f;
        out[ch] = static_cast<uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
      }
      out[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    }
  }
  if (stbi_write_png(file.c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
    std::fprintf(stderr, "make_icons: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  const bool ok = writeIcon(dir + "/icon-192.png", 192, false) &&
                  writeIcon(dir + "/icon-512.png", 512, false) &&
                  writeIcon(dir + "/icon-maskable-512.png", 512, true);
  return ok ? 0 : 1;
}
