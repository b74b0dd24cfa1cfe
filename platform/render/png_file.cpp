#include <zlib.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>

#include "platform/render/replace_file.h"
#include "platform/render/rgba_image.h"

namespace sky::render {
namespace {

constexpr std::array<uint8_t, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t getU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void putChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  putU32(out, static_cast<uint32_t>(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, out.data() + start, static_cast<uInt>(out.size() - start));
  putU32(out, static_cast<uint32_t>(crc));
}

uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u) {
    error = "cannot write an empty image to " + file.string();
    return false;
  }
  const size_t w = static_cast<size_t>(image.width), h = static_cast<size_t>(image.height);
  // Each row: filter byte 1 (difference with the left pixel), which packs flat colour well.
  std::vector<uint8_t> raw;
  raw.reserve(h * (w * 4 + 1));
  for (size_t y = 0; y < h; ++y) {
    raw.push_back(1);
    const uint8_t* row = &image.pixels[y * w * 4];
    for (size_t i = 0; i < w * 4; ++i) {
      const uint8_t left = i >= 4 ? row[i - 4] : 0;
      raw.push_back(static_cast<uint8_t>(row[i] - left));
    }
  }
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    error = "cannot compress " + file.string();
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<uint8_t> header;
  putU32(header, static_cast<uint32_t>(w));
  putU32(header, static_cast<uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
  putChunk(out, "IHDR", header);
  putChunk(out, "IDAT", packed);
  putChunk(out, "IEND", {});

  return replaceFile(file, out, error);
}

bool readPng(const std::filesystem::path& file, RgbaImage& image, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    error = "cannot open " + file.string();
    return false;
  }
  std::vector<uint8_t> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const std::string name = file.string();
  if (data.size() < 8 || !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
    error = name + ": not a PNG file";
    return false;
  }
  uint32_t w = 0, h = 0;
  int channels = 0;
  std::vector<uint8_t> packed;
  bool ended = false;
  for (size_t pos = 8; pos + 12 <= data.size();) {
    const uint32_t len = getU32(&data[pos]);
    if (len > data.size() - pos - 12) {
      error = name + ": damaged chunk";
      return false;
    }
    const char* type = reinterpret_cast<const char*>(&data[pos + 4]);
    const uint8_t* body = &data[pos + 8];
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, &data[pos + 4], len + 4);
    if (static_cast<uint32_t>(crc) != getU32(body + len)) {
      error = name + ": checksum mismatch";
      return false;
    }
    if (std::memcmp(type, "IHDR", 4) == 0 && len >= 13) {
      w = getU32(body);
      h = getU32(body + 4);
      const uint8_t depth = body[8], colour = body[9], interlace = body[12];
      channels = colour == 0 ? 1 : colour == 2 ? 3 : colour == 6 ? 4 : 0;
      if (depth != 8 || channels == 0 || interlace != 0) {
        error = name + ": only 8-bit grey, RGB or RGBA without interlacing is read";
        return false;
      }
      if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        error = name + ": bad size";
        return false;
      }
    } else if (std::memcmp(type, "IDAT", 4) == 0) {
      packed.insert(packed.end(), body, body + len);
    } else if (std::memcmp(type, "IEND", 4) == 0) {
      ended = true;
      break;
    }
    pos += 12 + len;
  }
  if (channels == 0 || !ended) {
    error = name + ": missing header or end";
    return false;
  }
  const size_t stride = static_cast<size_t>(w) * static_cast<size_t>(channels);
  std::vector<uint8_t> raw(static_cast<size_t>(h) * (stride + 1));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    error = name + ": damaged image data";
    return false;
  }
  // Undo the row filters in place.
  const size_t bpp = static_cast<size_t>(channels);
  std::vector<uint8_t> prev(stride, 0), cur(stride);
  image = RgbaImage(static_cast<int>(w), static_cast<int>(h));
  for (size_t y = 0; y < h; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* src = &raw[y * (stride + 1) + 1];
    for (size_t i = 0; i < stride; ++i) {
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = prev[i];
      const int c = i >= bpp ? prev[i - bpp] : 0;
      int pred = 0;
      switch (filter) {
        case 0: pred = 0; break;
        case 1: pred = a; break;
        case 2: pred = b; break;
        case 3: pred = (a + b) / 2; break;
        case 4: pred = paeth(a, b, c); break;
        default:
          error = name + ": bad row filter";
          return false;
      }
      cur[i] = static_cast<uint8_t>(src[i] + pred);
    }
    for (size_t x = 0; x < w; ++x) {
      uint8_t* px = &image.pixels[(y * w + x) * 4];
      const uint8_t* s = &cur[x * bpp];
      px[0] = s[0];
      px[1] = channels >= 3 ? s[1] : s[0];
      px[2] = channels >= 3 ? s[2] : s[0];
      px[3] = channels == 4 ? s[3] : 255;
    }
    std::swap(prev, cur);
  }
  return true;
}

ImageDifference compareImages(const RgbaImage& a, const RgbaImage& b, int threshold) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
  if (!d.sameSize) return d;
  double sum = 0;
  const size_t n = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
  for (size_t i = 0; i < n; ++i) {
    int worst = 0;
    for (size_t c = 0; c < 3; ++c) {
      const int delta = std::abs(int{a.pixels[i * 4 + c]} - int{b.pixels[i * 4 + c]});
      worst = std::max(worst, delta);
      sum += delta;
    }
    d.maxChannelDelta = std::max(d.maxChannelDelta, worst);
    if (worst > threshold) ++d.pixelsOver;
  }
  d.meanChannelDelta = sum / static_cast<double>(n * 3);
  return d;
}

}  // namespace sky::render
