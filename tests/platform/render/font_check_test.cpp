// Damaged copies of the bundled font: each is refused with a line naming the fault before
// stb_truetype parses or bakes it, and the game's text falls back to the second font. A private,
// sanitized copy of stb bakes every copy the check lets through, so a read it missed shows here.
#include <gtest/gtest.h>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/render/font_atlas.h"
#include "platform/render/font_check.h"
#include "tests/platform/store/temp_dir.h"

namespace {

using sky::render::FontAtlas;
using sky::render::fontFault;
using Bytes = std::vector<unsigned char>;

// Codes 32 to 255: 32 + 224 = 256 is the first one left out. A glyph's slot is its code minus
// kFirst, so 'A' (65) sits at 33.
constexpr uint32_t kFirst = 32, kCount = 224;

// A file that cannot be opened gives an empty vector, which SetUp's size check turns into a
// failure naming the path.
Bytes readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}

// Font files store numbers high byte first, so bytes 01 02 read as 0x0102 = 258. Neither reader
// checks bounds: the offset must lie inside the bytes.
uint32_t get16(const Bytes& b, size_t o) { return static_cast<uint32_t>(b[o] << 8 | b[o + 1]); }
uint32_t get32(const Bytes& b, size_t o) { return get16(b, o) << 16 | get16(b, o + 2); }
// Keeps only the low 16 bits of the value, so callers may pass a wider one.
void put16(Bytes& b, size_t o, uint32_t v) {
  b[o] = static_cast<unsigned char>(v >> 8);
  b[o + 1] = static_cast<unsigned char>(v);
}
void put32(Bytes& b, size_t o, uint32_t v) {
  put16(b, o, v >> 16);
  put16(b, o + 2, v & 0xFFFF);
}

// Where things sit in the intact font, found by reading it as a font tool would.
struct Layout {
  // A reference, not a copy: the bytes must outlive the Layout, and later edits to them change
  // what it finds.
  const Bytes& b;
  // Finds a table's directory record. Records start at byte 12 and take 16 bytes each: the tag, a
  // checksum, the offset at +8 and the length at +12. The third record (i = 2) is at 12 + 32 = 44.
  size_t record(const char* tag) const {
    for (size_t i = 0; i < get16(b, 4); ++i) {
      if (std::equal(tag, tag + 4, b.begin() + static_cast<long>(12 + 16 * i))) return 12 + 16 * i;
    }
    ADD_FAILURE() << "no table " << tag;
    // Offset 0 only lets the caller carry on; the test has already been marked failed.
    return 0;
  }
  size_t table(const char* tag) const { return get32(b, record(tag) + 8); }
  // The field at byte 50 of 'head' says how 'loca' stores offsets: 1 for four bytes each, 0 for
  // two.
  bool longLoca() const { return get16(b, table("head") + 50) == 1; }
  // A glyph's data runs from its own entry to the next glyph's, so the entry for g + 1 is also the
  // end of g.
  size_t locaEntry(uint32_t glyph) const { return table("loca") + glyph * (longLoca() ? 4u : 2u); }
  size_t glyph(uint32_t g) const {
    const size_t at = locaEntry(g);
    // The short form stores half the offset, hence the doubling: an entry of 300 means byte 600 of
    // 'glyf'.
    return table("glyf") + (longLoca() ? get32(b, at) : get16(b, at) * 2u);
  }
  // The character map stb reads: the last Unicode one.
  size_t map() const {
    const size_t cmap = table("cmap");
    size_t pick = 0;
    for (size_t i = 0; i < get16(b, cmap + 2); ++i) {
      const size_t rec = cmap + 4 + 8 * i;
      const uint32_t platform = get16(b, rec), enc = get16(b, rec + 2);
      // No break after a match, because a later record must replace an earlier one. Stays 0 when
      // no record matches.
      if (platform == 0 || (platform == 3 && (enc == 1 || enc == 10))) pick = cmap + get32(b, rec + 4);
    }
    return pick;
  }
};

// Leaves the segment map (format 4) as the one stb reads, by hiding the Unicode maps of other
// formats; returns where it starts.
size_t format4(Bytes& b) {
  const size_t cmap = Layout{b}.table("cmap");
  for (size_t i = 0; i < get16(b, cmap + 2); ++i) {
    const size_t rec = cmap + 4 + 8 * i;
    // Platform 9 is neither of the two that map() and stb accept, so such a record is passed over
    // while its data stays where it was.
    if (get16(b, cmap + get32(b, rec + 4)) != 4) put16(b, rec, 9);
  }
  const size_t map = Layout{b}.map();
  EXPECT_EQ(get16(b, map), 4u);
  // Run before the caller does its own damage, so a fault found afterwards comes from that damage
  // and not from the hidden maps.
  EXPECT_EQ(fontFault(b, kFirst, kCount), "") << "the segment map alone is sound";
  return map;
}

// Gives 0, the missing glyph, both when stb cannot open the font and when the font lacks the
// character.
uint32_t glyphOf(const Bytes& font, int codePoint) {
  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, font.data(), 0)) return 0;
  return static_cast<uint32_t>(stbtt_FindGlyphIndex(&info, codePoint));
}

// What FontAtlas does with an accepted font, on the sanitized copy of stb.
void bake(const Bytes& font) {
  // stb is given a bare pointer and no length, so it cannot notice running off the end itself; the
  // sanitizer has to. The assertion leaves only this function, so a caller that loops must test
  // HasFatalFailure.
  stbtt_fontinfo info;
  ASSERT_TRUE(stbtt_InitFont(&info, font.data(), 0));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  std::vector<unsigned char> atlas(512 * 512);
  // stb writes one entry for each character asked for, so this must hold kCount of them.
  std::vector<stbtt_bakedchar> chars(kCount);
  stbtt_BakeFontBitmap(font.data(), 0, 20.0f, atlas.data(), 512, 512, kFirst, kCount, chars.data());
}

// Each test damages its own copy and leaves intact_ alone, so offsets measured in it stay true.
class FontCheck : public testing::Test {
 protected:
  // The damage is done to DejaVu Sans, the fallback: it holds both kinds of character map
  // (segments and groups) and composite glyphs, so every check has something to find.
  void SetUp() override {
    intact_ = readFile(FontAtlas::fallbackFontPath());
    ASSERT_GT(intact_.size(), 1000u) << FontAtlas::fallbackFontPath();
  }
  Bytes intact_;
};

// The control for the damage tests: if an intact font were refused, their refusals would prove
// nothing.
TEST_F(FontCheck, TheBundledFontsPassAndBake) {
  for (const auto& path : {FontAtlas::defaultFontPath(), FontAtlas::fallbackFontPath()}) {
    SCOPED_TRACE(path.string());
    const Bytes font = readFile(path);
    EXPECT_EQ(fontFault(font, kFirst, kCount), "");
    bake(font);
    FontAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.load(path, error)) << error;
    EXPECT_GT(atlas.at(16).glyphs['A' - kFirst].advance, 0.0f);
  }
}

// One way to break the font. apply gets the copy to change and a Layout to find places with; says
// is a piece of text the fault must contain.
struct Damage {
  std::string name;
  std::function<void(Bytes&, const Layout&)> apply;
  std::string says;
};

TEST_F(FontCheck, EachDamagedCopyIsRefusedWithItsFault) {
  const uint32_t a = glyphOf(intact_, 'A');
  uint32_t composite = 0;  // an accented capital drawn from two parts
  for (int cp = 0xC0; cp < 0x100 && composite == 0; ++cp) {
    const uint32_t g = glyphOf(intact_, cp);
    // A glyph starts with its contour count as a signed 16-bit number, and a negative count marks
    // a composite. The cast is needed because get16 returns it unsigned: 0xFFFF has to read as -1.
    if (static_cast<int16_t>(get16(intact_, Layout{intact_}.glyph(g))) < 0) composite = g;
  }
  ASSERT_NE(composite, 0u) << "the font has no composite glyph to damage";
  const std::vector<Damage> damages = {
      {"cut to 11 bytes", [](Bytes& b, const Layout&) { b.resize(11); }, "only 11 bytes"},
      {"cut inside the table directory", [](Bytes& b, const Layout&) { b.resize(12 + 16 * 3); }, "table directory"},
      {"cut in half", [](Bytes& b, const Layout&) { b.resize(b.size() / 2); }, "runs past the end of the file"},
      {"no tables", [](Bytes& b, const Layout&) { put16(b, 4, 0); }, "table directory is empty"},
      {"numTables 65535", [](Bytes& b, const Layout&) { put16(b, 4, 0xFFFF); }, "table directory of 65535"},
      {"glyf offset past the end",
       [](Bytes& b, const Layout& l) { put32(b, l.record("glyf") + 8, static_cast<uint32_t>(b.size()) + 16); },
       "table 'glyf'"},
      {"glyf length past the end",
       [](Bytes& b, const Layout& l) { put32(b, l.record("glyf") + 12, 0x7FFFFFFF); }, "table 'glyf'"},
      {"hmtx offset and length wrapping round",
       [](Bytes& b, const Layout& l) {
         // In 32 bits 0xFFFFFFF0 + 0x20 wraps to 0x10, which looks well inside the file, so this
         // catches an end computed without wider arithmetic.
         put32(b, l.record("hmtx") + 8, 0xFFFFFFF0);
         put32(b, l.record("hmtx") + 12, 0x20);
       },
       "table 'hmtx'"},
      {"head cut to 20 bytes", [](Bytes& b, const Layout& l) { put32(b, l.record("head") + 12, 20); },
       "table 'head' is 20 bytes"},
      {"no character map", [](Bytes& b, const Layout& l) { b[l.record("cmap")] = 'x'; }, "no 'cmap' table"},
      {"an OpenType outline tag", [](Bytes& b, const Layout&) { std::copy_n("OTTO", 4, b.begin()); },
       "not a TrueType outline font"},
      {"unknown glyph index format", [](Bytes& b, const Layout& l) { put16(b, l.table("head") + 50, 7); },
       "glyph index format 7"},
      {"no horizontal metrics", [](Bytes& b, const Layout& l) { put16(b, l.table("hhea") + 34, 0); },
       "no horizontal metrics"},
      {"ascent equal to descent",
       [](Bytes& b, const Layout& l) { put16(b, l.table("hhea") + 4, get16(b, l.table("hhea") + 6)); }, "ascent"},
      {"more glyphs than the index holds", [](Bytes& b, const Layout& l) { put16(b, l.table("maxp") + 4, 0xFFFF); },
       "table 'loca' is shorter"},
      {"character maps past their table",
       [](Bytes& b, const Layout& l) {
         const size_t cmap = l.table("cmap");
         // Every record is moved, so it does not matter which map gets picked.
         for (size_t i = 0; i < get16(b, cmap + 2); ++i) put32(b, cmap + 4 + 8 * i + 4, 0x7FFFFFF0);
       },
       "character map"},
      {"character map format 2", [](Bytes& b, const Layout& l) { put16(b, l.map(), 2); }, "format 2"},
      {"character map groups past the table",
       [](Bytes& b, const Layout& l) {
         // Format 12 keeps its group count at +12 and its groups from +16, 12 bytes each. On
         // another format these writes would hit unrelated fields.
         ASSERT_EQ(get16(b, l.map()), 12u);
         put32(b, l.map() + 12, 0x0FFFFFFF);
       },
       "character map runs past"},
      {"character map groups onto glyphs the font lacks",
       [](Bytes& b, const Layout& l) {
         // The word at +8 of a group is the glyph its first character maps to; the character
         // ranges themselves stay valid.
         for (size_t i = 0; i < get32(b, l.map() + 12); ++i) put32(b, l.map() + 16 + 12 * i + 8, 0xFFFF0000);
       },
       "maps to glyph"},
      {"segment map of 32767 segments",
       [](Bytes& b, const Layout&) { put16(b, format4(b) + 6, 0xFFFE); }, "character map runs past"},
      {"segment map with its search fields off the table",
       [](Bytes& b, const Layout&) { put16(b, format4(b) + 12, 0xFFFE); }, "character map runs past"},
      {"segment map glyph array off the table",
       [](Bytes& b, const Layout&) {
         const size_t map = format4(b);
         // The field at +6 holds twice the segment count, which is why 0xFFFE in the case above
         // means 32767 segments.
         const size_t segs = get16(b, map + 6) / 2;
         // The range offsets follow a 14-byte header, three arrays of two bytes per segment and
         // two bytes of padding. With 10 segments they start at 16 + 60 = 76. Each counts from its
         // own position, so 0xFFF0 points 65520 bytes further on.
         for (size_t i = 0; i < segs; ++i) put16(b, map + 16 + 6 * segs + 2 * i, 0xFFF0);
       },
       "character map runs past"},
      {"letter A outside glyf",
       [a](Bytes& b, const Layout& l) {
         // Moves the end of A rather than its start. The short form can reach only 0xFFFF * 2 =
         // 131070.
         if (l.longLoca()) put32(b, l.locaEntry(a + 1), 0x7FFFFFF0);
         else put16(b, l.locaEntry(a + 1), 0xFFFF);
       },
       "outside table 'glyf'"},
      {"letter A upside down",
       [a](Bytes& b, const Layout& l) {
         // After the contour count the header holds xMin, yMin, xMax and yMax at +2, +4, +6 and
         // +8. Swapping the two y values puts the bottom above the top.
         const size_t g = l.glyph(a);
         const uint32_t y0 = get16(b, g + 4);
         put16(b, g + 4, get16(b, g + 8));
         put16(b, g + 8, y0);
       },
       "bad box"},
      {"letter A as wide as the glyph space",
       [a](Bytes& b, const Layout& l) {
         // As signed numbers these are -32768 and 32767, in the right order but 65535 units apart.
         put16(b, l.glyph(a) + 2, 0x8000);
         put16(b, l.glyph(a) + 6, 0x7FFF);
       },
       "bad box"},
      {"letter A with more points than bytes",
       [a](Bytes& b, const Layout& l) {
         const size_t g = l.glyph(a);
         const size_t contours = get16(b, g);
         // The array at +10 holds the last point of each contour, so its final entry sets the
         // point count: 0xFFFE claims 65535 points.
         put16(b, g + 10 + 2 * (contours - 1), 0xFFFE);
       },
       "runs past the end of its table"},
      {"letter A with its contours out of order",
       [a](Bytes& b, const Layout& l) {
         const size_t g = l.glyph(a);
         // The first contour's end must have a following one to exceed; with a single contour the
         // same write would only claim more points.
         ASSERT_GE(get16(b, g), 2u);
         put16(b, g + 10, 0xFFF0);
       },
       "out of order"},
      {"an accented letter built from itself",
       [composite](Bytes& b, const Layout& l) { put16(b, l.glyph(composite) + 12, composite); },
       "built from itself"},
      {"an accented letter placing a part by points",
       [composite](Bytes& b, const Layout& l) {
         // A composite's first part has its flags at +10 and its glyph number at +12. Flag bit 2
         // says the part is placed by x and y distances; clearing it makes the same arguments
         // point numbers.
         const size_t g = l.glyph(composite);
         put16(b, g + 10, get16(b, g + 10) & ~2u);
       },
       "by its points"},
  };
  sky::test::TempDir dir;
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.name);
    Bytes b = intact_;
    // The Layout reads the intact font, so places are still found after a case has cut or
    // rewritten the copy. The segment map cases need the changed copy and build their own Layout
    // inside format4.
    d.apply(b, Layout{intact_});
    b.shrink_to_fit();  // a cut copy ends where the sanitizer looks
    const std::string fault = fontFault(b, kFirst, kCount);
    EXPECT_NE(fault.find(d.says), std::string::npos) << "said: '" << fault << "'";

    const auto path = dir.path() / "damaged.ttf";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the atlas loads it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.load(path, error));
    // The atlas must pass on the very fault found in memory, with only the path put before it.
    EXPECT_EQ(error, "damaged font " + path.string() + ": " + fault);
    EXPECT_EQ(error.find('\n'), std::string::npos);
  }
}

// Any cut that loses part of a table is refused.
TEST_F(FontCheck, EveryTruncationIsRefused) {
  size_t end = 0;
  // Tables need not lie in directory order, so the furthest end is the largest offset plus length
  // over all the records.
  for (size_t i = 0; i < get16(intact_, 4); ++i)
    end = std::max<size_t>(end, get32(intact_, 12 + 16 * i + 8) + get32(intact_, 12 + 16 * i + 12));
  ASSERT_LE(end, intact_.size());
  // Starts with an empty file. The step is odd, so cuts do not keep to the even boundaries that
  // font fields sit on.
  for (size_t cut = 0; cut < end; cut += 997) {
    Bytes b(intact_.begin(), intact_.begin() + static_cast<long>(cut));
    EXPECT_NE(fontFault(b, kFirst, kCount), "") << "cut at " << cut;
  }
  // The other side of the limit: ending exactly where the last table ends must still pass, which
  // catches a check that is one byte too strict.
  Bytes b(intact_.begin(), intact_.begin() + static_cast<long>(end));
  EXPECT_EQ(fontFault(b, kFirst, kCount), "") << "only what lies past the last table is cut";
}

// Random damage where stb reads most: whatever the check lets through bakes cleanly under the
// sanitizers, and the check does refuse some of it.
TEST_F(FontCheck, RandomDamageEitherRefusedOrBakedSafely) {
  const Layout l{intact_};
  const uint32_t a = glyphOf(intact_, 'A');
  // Pairs of start and length, measured in the intact font. The eight 'loca' bytes cover A's start
  // and end in the long form, and two more entries in the short one.
  const std::vector<std::pair<size_t, size_t>> regions = {
      {0, 12 + 16 * get16(intact_, 4)},
      {l.table("head"), 54},
      {l.table("hhea"), 36},
      {l.table("maxp"), 6},
      {l.map(), 2048},
      {l.locaEntry(a), 8},
      {l.glyph(a), 200},
  };
  // A fixed seed gives the same damage on each run, so a failing round can be repeated.
  std::mt19937 rng(21);
  int refused = 0, baked = 0;
  for (int round = 0; round < 300; ++round) {
    Bytes b = intact_;
    const auto& [from, length] = regions[rng() % regions.size()];
    // One to three bytes. A byte may be given the value it already had, so a round can leave the
    // copy intact.
    for (int k = 1 + static_cast<int>(rng() % 3); k > 0; --k)
      b[from + rng() % length] = static_cast<unsigned char>(rng());
    if (!fontFault(b, kFirst, kCount).empty()) {
      ++refused;
      continue;
    }
    ++baked;
    bake(b);
    // Without this the loop would go on after a failed assertion inside bake and repeat the
    // failure for later rounds.
    if (HasFatalFailure()) return;
  }
  // Both counts must be well above zero, or a check that refused everything, or nothing, would
  // pass this test.
  EXPECT_GT(refused, 20);
  EXPECT_GT(baked, 20);
}

TEST_F(FontCheck, ADamagedFontFallsBackToTheSecondOne) {
  sky::test::TempDir dir;
  const auto path = dir.path() / "font.ttf";
  Bytes b = intact_;
  put16(b, 4, 0xFFFF);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<long>(b.size()));
  FontAtlas atlas;
  std::string error, notice;
  ASSERT_TRUE(atlas.loadOrFallBack(path, error, notice)) << error;
  // The load succeeded in the end, so the damage is reported through notice and error stays empty.
  EXPECT_EQ(error, "");
  EXPECT_NE(notice.find("damaged font " + path.string()), std::string::npos) << notice;
  EXPECT_NE(notice.find(FontAtlas::fallbackFontPath().string() + " instead"), std::string::npos) << notice;
  EXPECT_GT(atlas.at(16).glyphs['A' - kFirst].advance, 0.0f);

  // The chosen font intact: no fallback, nothing to say.
  notice.clear();
  // Uses the atlas that already holds the fallback, so this also covers loading a second font over
  // the first.
  ASSERT_TRUE(atlas.loadOrFallBack(FontAtlas::defaultFontPath(), error, notice)) << error;
  EXPECT_EQ(notice, "");
}

}  // namespace
