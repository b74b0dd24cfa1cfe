#pragma once
// Opens a hidden window with a GL 3.3 context on SDL's offscreen driver (unless the run picked
// another driver), and finds the reference image of a test for the Mesa version in use.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/render/rgba_image.h"
#include "platform/window/gl_window.h"

namespace sky::render::testing {

inline std::unique_ptr<window::GlWindow> openTestWindow(int w, int h, std::string& error) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  window::GlWindowOptions o;
  o.width = w;
  o.height = h;
  o.hidden = true;
  o.vsync = false;
  return window::GlWindow::open(o, error);
}

// "mesa-22.3.6" from "... Mesa 22.3.6"; other drivers by their renderer name.
inline std::string driverTag(const std::string& rendererName) {
  const auto at = rendererName.find("Mesa ");
  std::string tag = at != std::string::npos ? "mesa-" + rendererName.substr(at + 5) : rendererName;
  for (char& c : tag) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) c = '_';
  }
  return tag;
}

// Compares a frame with tests/render/references/<driver>/<name>.png. With
// SKYBUS_WRITE_REFERENCES=1 (tests/render/make_references) it writes the reference instead.
inline void expectMatchesReference(const RgbaImage& frame, const std::string& rendererName,
                                   const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(SKYBUS_SOURCE_DIR) / "tests/render/references" / driverTag(rendererName);
  const auto file = dir / (name + ".png");
  std::string error;
  const char* write = std::getenv("SKYBUS_WRITE_REFERENCES");
  if (write != nullptr && std::string(write) == "1") {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(writePng(file, frame, error)) << error;
    return;
  }
  if (!std::filesystem::exists(file)) {
    GTEST_SKIP() << "no reference images for " << driverTag(rendererName)
                 << "; make them with tests/render/make_references";
  }
  RgbaImage reference;
  ASSERT_TRUE(readPng(file, reference, error)) << error;
  const ImageDifference d = compareImages(frame, reference, 8);
  ASSERT_TRUE(d.sameSize) << file;
  // A few pixels may flip along edges; anything more is a change in what is drawn.
  EXPECT_LE(d.pixelsOver, static_cast<int64_t>(frame.width) * frame.height / 500) << file;
  EXPECT_LT(d.meanChannelDelta, 1.0) << file;
  if (d.pixelsOver > 0 || d.maxChannelDelta > 8) {
    writePng(std::filesystem::temp_directory_path() / (name + ".actual.png"), frame, error);
  }
}

}  // namespace sky::render::testing
