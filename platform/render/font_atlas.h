#pragma once
// Text in Lato Bold: glyphs of Latin-1 baked by stb_truetype into one 8-bit atlas per pixel
// size, and the layout of a line into glyph quads. CPU only; the UI renderer uploads atlases.
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sky::render {

struct GlyphQuad {
  float x0, y0, x1, y1;  // screen pixels, y down
  float u0, v0, u1, v1;
};

struct BakedFont {
  int pixelSize = 0;
  int atlasWidth = 0, atlasHeight = 0;
  std::vector<uint8_t> atlas;  // coverage, row by row from the top
  float ascent = 0, descent = 0;  // pixels above and below the baseline (descent negative)
  struct Glyph { uint16_t x0, y0, x1, y1; float xoff, yoff, advance; };
  std::array<Glyph, 224> glyphs{};  // code points 32..255
  unsigned texture = 0;            // set by the renderer once uploaded
};

class FontAtlas {
 public:
  // False with a line when the font file cannot be read or is damaged (nothing is kept then).
  bool load(const std::filesystem::path& ttf, std::string& error);
  // The font baked at this pixel size (clamped to 6..160), baked on first use.
  // load(ttf), else the fallback font with `notice` saying why; false when neither can be used.
  bool loadOrFallBack(const std::filesystem::path& ttf, std::string& error, std::string& notice);
  BakedFont& at(int pixelSize);
  // Width of a UTF-8 line in pixels.
  float measure(BakedFont& font, std::string_view utf8);
  // Quads of a line whose baseline starts at (x, y).
  void layout(BakedFont& font, std::string_view utf8, float x, float y, std::vector<GlyphQuad>& out);
  const std::map<int, std::unique_ptr<BakedFont>>& baked() const { return baked_; }

  // The default font file: Lato Bold from fonts-lato.
  static std::filesystem::path defaultFontPath();
  // Tried when the chosen font cannot be used: DejaVu Sans from fonts-dejavu-core.
  static std::filesystem::path fallbackFontPath();

 private:
  std::vector<unsigned char> ttf_;
  std::map<int, std::unique_ptr<BakedFont>> baked_;
};

// Decodes UTF-8 into code points; a bad sequence gives U+FFFD and moves on one byte.
std::vector<uint32_t> decodeUtf8(std::string_view s);

}  // namespace sky::render
