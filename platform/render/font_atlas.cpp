/*
 * Loads a TrueType font, bakes it into one glyph atlas per pixel size, and turns UTF-8 text into
 * widths and textured quads. load keeps the checked file bytes, and at bakes a size from them when
 * it is first asked for, then reuses it. measure and layout decode text and look glyphs up in the
 * same way, so their widths agree. A successful load drops every baked size, so references from at
 * must not be kept across it.
 */
#include "platform/render/font_atlas.h"

#include "platform/render/font_check.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

namespace sky::render {
namespace {

constexpr uint32_t kFirst = 32;
constexpr uint32_t kCount = 224;

// Maps a code point to its place in the baked range: 'A' (65) gives 33. Control codes and
// characters outside the range become '?', so the index stays below kCount.
size_t glyphIndex(uint32_t cp) {
  if (cp < kFirst || cp >= kFirst + kCount || (cp >= 127 && cp < 160)) cp = '?';
  return cp - kFirst;
}

}  // namespace

std::vector<uint32_t> decodeUtf8(std::string_view s) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // character. For C3 A9, one byte follows, and 3 shifted by 6 bits plus 0x29 gives 0xE9.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    uint32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1Fu) : extra == 2 ? (b & 0x0Fu) : (b & 0x07u);
    // Refuses a character cut off by the end of the text before its missing bytes are read.
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (c & 0x3Fu);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so decoding picks up again at the next valid lead byte.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::filesystem::path FontAtlas::defaultFontPath() {
#ifdef SKYBUS_FONT_FILE
  return SKYBUS_FONT_FILE;
#else
  return "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
#endif
}

bool FontAtlas::load(const std::filesystem::path& ttf, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(ttf, ec);
  std::ifstream f(ttf, std::ios::binary);
  if (ec || !f) {
    error = "cannot open the font " + ttf.string();
    return false;
  }
  // Checked before reading, so an oversized file is never pulled into memory.
  if (size > kMaxFontBytes) {
    error = "damaged font " + ttf.string() + ": the file is larger than " + std::to_string(kMaxFontBytes >> 20) + " MB";
    return false;
  }
  std::vector<unsigned char> bytes(std::istreambuf_iterator<char>(f), {});
  // stb_truetype trusts the file; a damaged one is refused here, before it is parsed or baked.
  if (const std::string fault = fontFault(bytes, kFirst, kCount); !fault.empty()) {
    error = "damaged font " + ttf.string() + ": " + fault;
    return false;
  }
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, bytes.data(), 0)) {
    error = "not a TrueType font: " + ttf.string();
    return false;
  }
  // Reached only once all checks have passed, so a failed load leaves the earlier font and its
  // baked sizes in place.
  ttf_ = std::move(bytes);
  baked_.clear();
  return true;
}

bool FontAtlas::loadOrFallBack(const std::filesystem::path& ttf, std::string& error, std::string& notice) {
  if (load(ttf, error)) return true;
  const std::filesystem::path second = fallbackFontPath();
  std::string secondError;
  // The fallback is not tried when it is the very file that just failed. If it loads, the first
  // error moves into notice and error is cleared; if both fail, error holds both messages.
  if (second != ttf && load(second, secondError)) {
    notice = error + "; text in " + second.string() + " instead";
    error.clear();
    return true;
  }
  if (!secondError.empty()) error += "; " + secondError;
  return false;
}

std::filesystem::path FontAtlas::fallbackFontPath() {
#ifdef SKYBUS_FALLBACK_FONT_FILE
  return SKYBUS_FALLBACK_FONT_FILE;
#else
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif
}

BakedFont& FontAtlas::at(int pixelSize) {
  pixelSize = std::clamp(pixelSize, 6, 160);
  // A new size starts as an empty slot, which is filled below. Sizes are clamped first, so 200 and
  // 160 share one.
  auto& slot = baked_[pixelSize];
  if (slot) return *slot;
  slot = std::make_unique<BakedFont>();
  BakedFont& b = *slot;
  b.pixelSize = pixelSize;
  // Room for 224 glyphs: about 16 x 14 cells of the size, rounded up to a power of two.
  int side = 64;
  while (side * side < pixelSize * pixelSize * 260) side *= 2;
  b.atlasWidth = b.atlasHeight = side;
  b.atlas.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  // With no font loaded the atlas stays blank, and is kept until a load succeeds.
  if (ttf_.empty()) return b;
  std::vector<stbtt_bakedchar> chars(kCount);
  stbtt_BakeFontBitmap(ttf_.data(), 0, static_cast<float>(pixelSize), b.atlas.data(), side, side,
                       static_cast<int>(kFirst), static_cast<int>(kCount), chars.data());
  for (size_t i = 0; i < kCount; ++i) {
    const stbtt_bakedchar& c = chars[i];
    b.glyphs[i] = {c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xadvance};
  }
  stbtt_fontinfo info;
  stbtt_InitFont(&info, ttf_.data(), stbtt_GetFontOffsetForIndex(ttf_.data(), 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  // The scale turns font units into pixels so that ascent minus descent equals pixelSize.
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
  b.ascent = static_cast<float>(ascent) * scale;
  b.descent = static_cast<float>(descent) * scale;
  return b;
}

float FontAtlas::measure(BakedFont& font, std::string_view utf8) {
  float w = 0;
  for (uint32_t cp : decodeUtf8(utf8)) w += font.glyphs[glyphIndex(cp)].advance;
  return w;
}

void FontAtlas::layout(BakedFont& font, std::string_view utf8, float x, float y, std::vector<GlyphQuad>& out) {
  const float iw = 1.0f / static_cast<float>(std::max(font.atlasWidth, 1));
  const float ih = 1.0f / static_cast<float>(std::max(font.atlasHeight, 1));
  for (uint32_t cp : decodeUtf8(utf8)) {
    const BakedFont::Glyph& g = font.glyphs[glyphIndex(cp)];
    // Whole pixels keep small text crisp.
    const float gx = std::round(x + g.xoff), gy = std::round(y + g.yoff);
    // A glyph with an empty cell, such as a space, adds no quad but still moves the pen.
    if (g.x1 > g.x0) {
      out.push_back({gx, gy, gx + static_cast<float>(g.x1 - g.x0), gy + static_cast<float>(g.y1 - g.y0),
                     static_cast<float>(g.x0) * iw, static_cast<float>(g.y0) * ih,
                     static_cast<float>(g.x1) * iw, static_cast<float>(g.y1) * ih});
    }
    x += g.advance;
  }
}

}  // namespace sky::render
