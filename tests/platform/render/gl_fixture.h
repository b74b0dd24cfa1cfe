#pragma once
// GL tests draw in a child process: it opens a hidden window with a GL 3.3 context on SDL's
// offscreen driver (unless the run picked another), draws, and sends the frame back through a
// pipe. The GL driver keeps allocations to the end of the process, which the leak checker
// would blame on us; the child leaves with _exit, so only our own process is leak-checked,
// while address and undefined-behaviour errors in the child still fail the test.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/rgba_image.h"
#include "platform/window/gl_window.h"

namespace sky::render::testing {

struct GlRun {
  bool ok = false;
  std::string error;     // why the child failed (its own checks or no context)
  std::string renderer;  // GL_RENDERER / GL_VERSION
  RgbaImage frame;
};

namespace detail {
inline bool writeAll(int fd, const void* data, size_t n) {
  const auto* p = static_cast<const char*>(data);
  while (n > 0) {
    const ssize_t w = ::write(fd, p, n);
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}
inline bool readAll(int fd, void* data, size_t n) {
  auto* p = static_cast<char*>(data);
  while (n > 0) {
    const ssize_t r = ::read(fd, p, n);
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}
inline void writeString(int fd, const std::string& s) {
  const uint32_t n = static_cast<uint32_t>(s.size());
  writeAll(fd, &n, sizeof n);
  writeAll(fd, s.data(), s.size());
}
inline bool readString(int fd, std::string& s) {
  uint32_t n = 0;
  if (!readAll(fd, &n, sizeof n) || n > (1u << 20)) return false;
  s.resize(n);
  return readAll(fd, s.data(), n);
}
}  // namespace detail

// `draw` runs in the child with the window's context current and returns "" or what went wrong.
inline GlRun renderInChild(int width, int height,
                           const std::function<std::string(window::GlWindow&)>& draw) {
  GlRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.error = "pipe failed";
    return run;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    window::GlWindowOptions o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    auto win = window::GlWindow::open(o, error);
    std::string renderer;
    RgbaImage frame;
    if (win) {
      renderer = win->rendererName();
      error = draw(*win);
      frame = win->capture();
    }
    const uint8_t ok = error.empty() ? 1 : 0;
    detail::writeAll(fds[1], &ok, 1);
    detail::writeString(fds[1], error);
    detail::writeString(fds[1], renderer);
    const int32_t size[2] = {frame.width, frame.height};
    detail::writeAll(fds[1], size, sizeof size);
    detail::writeAll(fds[1], frame.pixels.data(), frame.pixels.size());
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  uint8_t ok = 0;
  int32_t size[2] = {0, 0};
  const bool got = detail::readAll(fds[0], &ok, 1) && detail::readString(fds[0], run.error) &&
                   detail::readString(fds[0], run.renderer) && detail::readAll(fds[0], size, sizeof size);
  if (got && size[0] > 0 && size[1] > 0 && size[0] <= 8192 && size[1] <= 8192) {
    run.frame = RgbaImage(size[0], size[1]);
    if (!detail::readAll(fds[0], run.frame.pixels.data(), run.frame.pixels.size())) run.frame = {};
  }
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!got) run.error = "the GL child died (status " + std::to_string(status) + ")";
  else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) run.error = "the GL child failed";
  run.ok = got && ok == 1 && run.error.empty() && !run.frame.empty();
  return run;
}

struct ChildRun {
  bool ok = false;
  std::string error;
  std::string output;
};

// Runs `body` in a child process (for code that opens its own window); body returns "" or
// what went wrong, and may hand text back through `output`.
inline ChildRun runInChild(const std::function<std::string(std::string& output)>& body) {
  ChildRun run;
  int fds[2];
  if (::pipe(fds) != 0) {
    run.error = "pipe failed";
    return run;
  }
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string output;
    const std::string error = body(output);
    const uint8_t ok = error.empty() ? 1 : 0;
    detail::writeAll(fds[1], &ok, 1);
    detail::writeString(fds[1], error);
    detail::writeString(fds[1], output);
    ::close(fds[1]);
    ::_exit(0);
  }
  ::close(fds[1]);
  uint8_t ok = 0;
  const bool got = detail::readAll(fds[0], &ok, 1) && detail::readString(fds[0], run.error) &&
                   detail::readString(fds[0], run.output);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!got) run.error = "the child died (status " + std::to_string(status) + ")";
  run.ok = got && ok == 1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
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

inline std::filesystem::path referenceFile(const std::string& rendererName, const std::string& name) {
  return std::filesystem::path(SKYBUS_SOURCE_DIR) / "tests/platform/render/references" /
         driverTag(rendererName) / (name + ".png");
}

// A few pixels may flip along edges; anything more is a change in what is drawn.
inline bool withinReferenceTolerance(const ImageDifference& d, const RgbaImage& frame) {
  return d.sameSize && d.pixelsOver <= static_cast<int64_t>(frame.width) * frame.height / 500 &&
         d.meanChannelDelta < 1.0;
}
inline ImageDifference differenceFromReference(const RgbaImage& frame, const RgbaImage& reference) {
  return compareImages(frame, reference, 8);
}

// Compares a frame with tests/platform/render/references/<driver>/<name>.png. With
// SKYBUS_WRITE_REFERENCES=1 (tests/platform/render/make_references) it writes the reference instead.
inline void expectMatchesReference(const RgbaImage& frame, const std::string& rendererName,
                                   const std::string& name) {
  const auto file = referenceFile(rendererName, name);
  const std::filesystem::path dir = file.parent_path();
  std::string error;
  const char* write = std::getenv("SKYBUS_WRITE_REFERENCES");
  if (write != nullptr && std::string(write) == "1") {
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(writePng(file, frame, error)) << error;
    return;
  }
  if (!std::filesystem::exists(file)) {
    // A set made for this driver that lacks one picture is a fault; a driver with no set at all
    // is skipped on a developer's machine, but CI (SKYBUS_REQUIRE_REFERENCES=1) must never pass
    // by comparing nothing.
    const char* require = std::getenv("SKYBUS_REQUIRE_REFERENCES");
    const bool required = require != nullptr && std::string(require) == "1";
    if (std::filesystem::exists(dir) || required) {
      FAIL() << "no reference " << file << "; make them with tests/platform/render/make_references";
    }
    GTEST_SKIP() << "no reference images for " << driverTag(rendererName)
                 << "; make them with tests/platform/render/make_references";
  }
  RgbaImage reference;
  ASSERT_TRUE(readPng(file, reference, error)) << error;
  const ImageDifference d = differenceFromReference(frame, reference);
  ASSERT_TRUE(d.sameSize) << file;
  EXPECT_TRUE(withinReferenceTolerance(d, frame))
      << file << ": " << d.pixelsOver << " pixels over, mean delta " << d.meanChannelDelta;
  if (d.pixelsOver > 0) {
    const auto actual = std::filesystem::temp_directory_path() / (name + ".actual.png");
    if (writePng(actual, frame, error)) std::cerr << "frame written to " << actual << "\n";
  }
}

}  // namespace sky::render::testing
