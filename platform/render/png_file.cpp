/*
 * Writes RGBA pictures as PNG, reads them back and measures how far two of them differ. Reading
 * takes the whole file into memory, walks its chunks to check lengths, checksums and the header's
 * size, and only then lets stb_image decode the same bytes. Writing encodes into a memory buffer
 * first, so an encoding failure returns before replaceFile is called on the destination. Both
 * directions share one limit on the side length and report failure as false with a line in
 * `error`. The comparison works on pictures already in memory and touches no files.
 */
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <memory>
#include <string_view>

#include "platform/render/rgba_image.h"
#include "platform/store/prefs_format.h"
#include "platform/store/replace_file.h"

namespace sky::render {
namespace {

constexpr std::array<uint8_t, 8> kSignature{137, 80, 78, 71, 13, 10, 26, 10};
constexpr uint32_t kMaxSide = 16384;

// PNG stores its numbers with the highest byte first: bytes 0, 0, 1, 0 give 256. Each byte is
// widened to unsigned before shifting, so a top byte of 128 or more can't run into an int's sign
// bit.
uint32_t getU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Called by stb with `context` being writePng's output vector. Output may come in several pieces,
// so each is added at the end.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (size > 0) out->insert(out->end(), bytes, bytes + size);
}

// stb_image checks no chunk checksum (a flipped bit in the pixels decodes as another colour)
// and takes sides up to 2^24: the chunk frame is checked here first, so a flipped bit or a cut
// file is named as such and no 100000-pixel-wide header gets as far as an allocation.
bool checkChunks(const std::vector<uint8_t>& data, const std::string& name, std::string& error) {
  if (data.size() < kSignature.size() || !std::equal(kSignature.begin(), kSignature.end(), data.begin())) {
    error = name + ": not a PNG file";
    return false;
  }
  bool first = true;
  for (size_t pos = kSignature.size();; first = false) {
    // Twelve bytes are the least a chunk takes: length, type and checksum, 4 each. A file that
    // stops after a complete chunk without IEND also ends here, with 0 bytes left.
    if (data.size() - pos < 12) {
      error = name + ": damaged PNG (cut short)";
      return false;
    }
    const uint32_t len = getU32(&data[pos]);
    // Subtracting on the right keeps a huge length from wrapping a sum. Passing this check also
    // keeps pos within the data, so the subtraction on the next round can't wrap either.
    if (len > data.size() - pos - 12) {
      error = name + ": damaged PNG (cut short)";
      return false;
    }
    const uint8_t* type = &data[pos + 4];
    const uint8_t* body = type + 4;
    // The same CRC-32 that PNG uses, over the chunk's type and body.
    const std::string_view typed(reinterpret_cast<const char*>(type), size_t{len} + 4);
    if (sky::prefs::crc32(typed) != getU32(body + len)) {
      std::string kind(typed.substr(0, 4));
      for (char& c : kind) c = std::isalpha(static_cast<unsigned char>(c)) ? c : '?';  // the line stays text
      error = name + ": damaged PNG (checksum mismatch in chunk " + kind + ")";
      return false;
    }
    // Width and height are the first 8 bytes of the header's body, so chunk type and length are
    // checked before reading them.
    if (first) {
      if (std::memcmp(type, "IHDR", 4) != 0 || len < 13) {
        error = name + ": damaged PNG (no header)";
        return false;
      }
      const uint32_t w = getU32(body), h = getU32(body + 4);
      if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = name + ": image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels (at most " +
                std::to_string(kMaxSide) + " a side)";
        return false;
      }
    }
    // The walk succeeds only at an intact IEND; bytes after it are not examined.
    if (std::memcmp(type, "IEND", 4) == 0) return true;
    // A 13-byte header chunk at position 8 puts the next chunk at 8 + 12 + 13 = 33.
    pos += 12 + size_t{len};
  }
}

}  // namespace

bool writePng(const std::filesystem::path& file, const RgbaImage& image, std::string& error) {
  // The encoder gets a bare pointer and trusts the dimensions, so the pixel vector must hold
  // exactly 4 bytes for each pixel.
  if (image.empty() || image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4u) {
    error = "cannot write an empty image to " + file.string();
    return false;
  }
  // What readPng refuses is not written either (and the row length stays an int for stb).
  if (static_cast<uint32_t>(image.width) > kMaxSide || static_cast<uint32_t>(image.height) > kMaxSide) {
    error = "cannot write " + file.string() + ": an image of " + std::to_string(image.width) + "x" +
            std::to_string(image.height) + " pixels is larger than " + std::to_string(kMaxSide) + " a side";
    return false;
  }
  std::vector<uint8_t> out;
  if (stbi_write_png_to_func(appendBytes, &out, image.width, image.height, 4, image.pixels.data(),
                             image.width * 4) == 0 ||
      out.empty()) {
    error = "cannot encode the image for " + file.string();
    return false;
  }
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
  if (!checkChunks(data, name, error)) return false;
  // stb takes the length as an int, so this has to come before the cast below.
  if (data.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
    error = name + ": file too large";
    return false;
  }
  const int size = static_cast<int>(data.size());
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(data.data(), size, &w, &h, &channels) == 0 || channels < 1 || channels > 4) {
    error = name + ": damaged PNG (" + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable") + ")";
    return false;
  }
  // Every picture comes out as RGBA, whatever the file holds (grey, palette, 16 bits).
  std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data.data(), size, &w, &h, &channels, 4),
                                                   stbi_image_free);
  if (!pixels || w <= 0 || h <= 0) {
    error = name + ": damaged PNG (" + (stbi_failure_reason() ? stbi_failure_reason() : "unreadable") + ")";
    return false;
  }
  // The caller's picture is replaced only here, after decoding succeeded; every earlier return
  // leaves it as it was. Four channels were requested, so the decoded buffer has the same w * h *
  // 4 bytes as the new vector.
  image = RgbaImage(w, h);
  std::memcpy(image.pixels.data(), pixels.get(), image.pixels.size());
  return true;
}

// With threshold 8, a pixel whose channels differ by 3, 9 and 0 adds 12 to the sum, has a worst
// delta of 9 and counts once in pixelsOver. A worst delta of exactly 8 would not count.
ImageDifference compareImages(const RgbaImage& a, const RgbaImage& b, int threshold) {
  ImageDifference d;
  d.sameSize = a.width == b.width && a.height == b.height && !a.empty();
  // The deltas stay 0 here, which looks like a perfect match, so callers must look at sameSize
  // first. Empty pictures leave here too, which keeps n above 0 for the division at the end.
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
