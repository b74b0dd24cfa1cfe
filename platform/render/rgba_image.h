#pragma once
// An 8-bit RGBA picture in rows from the top, and the PNG reading and writing our screenshots
// and reference images use (stb_image and stb_image_write inside).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sky::render {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, top row first

  RgbaImage() = default;
  RgbaImage(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  const uint8_t* at(int x, int y) const {
    return &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4u];
  }
};

// Written whole through replaceFile (a temp of its own, renamed over a regular file only).
// False with one line in `error` when the file cannot be written.
bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error);
// Reads any PNG of at most 16384 pixels a side (grey, palette, RGB, with or without alpha,
// 8 or 16 bits) as 8-bit RGBA. False with one line in `error` naming the file for anything
// else or a damaged file (cut short, a checksum that does not match, a bad header).
bool readPng(const std::filesystem::path& file, RgbaImage& image, std::string& error);

struct ImageDifference {
  bool sameSize = false;
  int maxChannelDelta = 0;      // largest difference of one channel, 0..255
  double meanChannelDelta = 0;  // mean over every channel of every pixel
  int64_t pixelsOver = 0;       // pixels with a channel off by more than the threshold
};
// Compares colour channels (alpha ignored: screenshots are opaque).
ImageDifference compareImages(const RgbaImage& a, const RgbaImage& b, int threshold);

}  // namespace sky::render
