/*
 * Walks a TrueType file in memory, making the reads stb_truetype would make, and returns the first
 * fault as text, or an empty string. run() reads the table directory, the fixed tables and the
 * character map in that order, because each step fills fields the next ones rely on. It then looks
 * up the code points and follows each distinct glyph through its metrics and outline, recursing
 * into the parts of composites. A fault at any step ends the walk.
 */
#include "platform/render/font_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace sky::render {
namespace {

struct Table {
  uint64_t offset = 0, length = 0;
  uint64_t end() const { return offset + length; }
};

// A glyph's extent in font units, as stb will hold its points (int16).
struct Extent {
  // The box starts as the origin alone and only grows, so it always contains (0, 0).
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  uint64_t vertices = 0;  // what stb allocates for the outline, components included
};

constexpr int kMaxComponentDepth = 8;
// Needed because nested composites multiply: when each level names the next one ten times, every
// level adds a factor of ten.
constexpr uint64_t kMaxGlyphVertices = 1u << 17;
// A glyph box larger than this many line heights cannot be a letter; it would also not fit a cell
// of the atlas, where stb asserts.
constexpr int kMaxBoxInLines = 4;

std::string tagText(uint32_t tag) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const auto c = static_cast<char>((tag >> shift) & 0xFFu);
    s += (c >= 32 && c < 127) ? c : '?';
  }
  return s;
}

// Good for one run, as fault_ and tables_ are never cleared. It holds a reference to the bytes,
// which must outlive it.
class FontCheck {
 public:
  explicit FontCheck(const std::vector<unsigned char>& ttf) : d_(ttf) {}

  std::string run(uint32_t first, uint32_t count) {
    if (d_.size() > kMaxFontBytes) return "the file is larger than " + std::to_string(kMaxFontBytes >> 20) + " MB";
    if (!directory() || !fixedTables() || !characterMap()) return fault_;
    std::set<uint32_t> glyphs;
    for (uint32_t cp = first; cp < first + count; ++cp) {
      const std::optional<uint32_t> g = glyphFor(cp);
      if (!g) return fault_;
      // Must come before metrics() and glyph(), since 'loca' was measured for numGlyphs_ glyphs
      // only. Unmapped code points give glyph 0, which is checked too.
      if (*g >= numGlyphs_) return "code point " + std::to_string(cp) + " maps to glyph " + std::to_string(*g) +
                                   " of " + std::to_string(numGlyphs_);
      glyphs.insert(*g);
    }
    for (uint32_t g : glyphs) {
      if (!metrics(g)) return fault_;
      const std::optional<Extent> e = glyph(g, 0);
      if (!e) return fault_;
    }
    return {};
  }

 private:
  // Subtracts only once off is known to fit, so nothing wraps: in a 100-byte file, off 96 and len
  // 8 compare 8 with 4.
  bool has(uint64_t off, uint64_t len) const { return off <= d_.size() && len <= d_.size() - off; }
  // Offsets are 64-bit so that sums of file fields cannot wrap; has() keeps them in range.
  uint8_t byte(uint64_t o) const { return d_[static_cast<size_t>(o)]; }
  uint16_t u16(uint64_t o) const { return static_cast<uint16_t>(byte(o) << 8 | byte(o + 1)); }
  int16_t s16(uint64_t o) const { return static_cast<int16_t>(u16(o)); }
  uint32_t u32(uint64_t o) const { return static_cast<uint32_t>(u16(o)) << 16 | u16(o + 2); }

  bool fail(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
    return false;
  }
  // A read of len bytes at off that must stay inside `inside`, itself inside the file.
  bool within(const Table& inside, uint64_t off, uint64_t len, const char* what) {
    // A zero length exactly at the end passes, which lets simple() test a position without reading
    // there.
    if (off >= inside.offset && off <= inside.end() && len <= inside.end() - off) return true;
    return fail(std::string(what) + " runs past the end of its table");
  }

  // Every listed table must fit the file, even one not read later, so later steps only have to
  // stay inside their own table.
  bool directory() {
    if (d_.size() < 12) return fail("the file is only " + std::to_string(d_.size()) + " bytes");
    const uint32_t version = u32(0);
    if (version != 0x00010000u && version != 0x74727565u /* "true" */)
      return fail("not a TrueType outline font (it starts with '" + tagText(version) + "')");
    const uint16_t n = u16(4);
    if (n == 0) return fail("the table directory is empty");
    if (!has(12, 16ull * n))
      return fail("the table directory of " + std::to_string(n) + " tables runs past the end of the file");
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t rec = 12 + 16 * i;
      const uint32_t tag = u32(rec);
      const Table t{u32(rec + 8), u32(rec + 12)};
      if (!has(t.offset, t.length))
        return fail("table '" + tagText(tag) + "' (offset " + std::to_string(t.offset) + ", length " +
                    std::to_string(t.length) + ") runs past the end of the file (" + std::to_string(d_.size()) +
                    " bytes)");
      tables_.emplace(tag, t);  // the first of a tag is the one read
    }
    return true;
  }

  bool need(const char* tag, uint64_t minLength, Table& out) {
    // Packs the letters in the order u32() reads them: "head" becomes 0x68656164.
    const uint32_t key = static_cast<uint32_t>(tag[0]) << 24 | static_cast<uint32_t>(tag[1]) << 16 |
                         static_cast<uint32_t>(tag[2]) << 8 | static_cast<uint32_t>(tag[3]);
    const auto it = tables_.find(key);
    if (it == tables_.end()) return fail(std::string("no '") + tag + "' table");
    if (it->second.length < minLength)
      return fail(std::string("table '") + tag + "' is " + std::to_string(it->second.length) + " bytes, under " +
                  std::to_string(minLength));
    out = it->second;
    return true;
  }

  bool fixedTables() {
    // The minimum lengths cover the fixed fields read below, such as the 16-bit value at byte 34
    // of 'hhea', which needs 36. 'glyf' may be empty.
    if (!need("head", 54, head_) || !need("hhea", 36, hhea_) || !need("maxp", 6, maxp_) ||
        !need("hmtx", 4, hmtx_) || !need("loca", 4, loca_) || !need("glyf", 0, glyf_) || !need("cmap", 4, cmap_))
      return false;
    locaLong_ = u16(head_.offset + 50);
    if (locaLong_ > 1) return fail("unknown glyph index format " + std::to_string(locaLong_));
    const int ascent = s16(hhea_.offset + 4), descent = s16(hhea_.offset + 6);
    lineHeight_ = ascent - descent;
    if (lineHeight_ <= 0)
      return fail("ascent " + std::to_string(ascent) + " is not above descent " + std::to_string(descent));
    longMetrics_ = u16(hhea_.offset + 34);
    if (longMetrics_ == 0) return fail("no horizontal metrics");
    if (hmtx_.length < 4ull * longMetrics_) return fail("table 'hmtx' is shorter than its metrics");
    numGlyphs_ = u16(maxp_.offset + 4);
    if (numGlyphs_ == 0) return fail("no glyphs");
    // One entry more than there are glyphs, because a glyph ends where the next begins: 3 glyphs
    // with 16-bit entries need 8 bytes.
    if (loca_.length < (numGlyphs_ + 1ull) * (locaLong_ ? 4 : 2)) return fail("table 'loca' is shorter than its glyphs");
    return true;
  }

  // The sub-table stb picks: the last Unicode one of the list.
  bool characterMap() {
    const uint16_t n = u16(cmap_.offset + 2);
    if (!within(cmap_, cmap_.offset + 4, 8ull * n, "the character map list")) return false;
    std::optional<uint64_t> pick;
    for (uint64_t i = 0; i < n; ++i) {
      const uint64_t rec = cmap_.offset + 4 + 8 * i;
      const uint16_t platform = u16(rec), encoding = u16(rec + 2);
      // Each match overwrites the one before, so the last stands. The stored offset counts from
      // the start of 'cmap'.
      if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10))) pick = cmap_.offset + u32(rec + 4);
    }
    if (!pick) return fail("no Unicode character map");
    map_ = *pick;
    if (!within(cmap_, map_, 2, "the character map")) return false;
    format_ = u16(map_);
    // Size of the fixed fields, which glyphFor() reads unchecked; 0 marks a format it cannot walk.
    const uint64_t header = format_ == 0 ? 6 : format_ == 6 ? 10 : format_ == 4 ? 14 : (format_ == 12 || format_ == 13) ? 16 : 0;
    if (header == 0) return fail("character map format " + std::to_string(format_) + " is not supported");
    if (!within(cmap_, map_, header, "the character map")) return false;
    // Covers all the 12-byte groups at once, so the search in glyphFor() can read them unchecked.
    if (format_ == 12 || format_ == 13) return within(cmap_, map_ + 16, 12ull * u32(map_ + 12), "the character map");
    return true;
  }

  // Empty means a fault was noted; callers must keep that apart from a value of 0.
  std::optional<uint16_t> read16(uint64_t at) {
    if (!within(cmap_, at, 2, "the character map")) return std::nullopt;
    return u16(at);
  }

  // stb's look-up step by step, each read checked.
  std::optional<uint32_t> glyphFor(uint32_t cp) {
    // Here 0 means no glyph for cp, and an empty result means a fault. The stored length includes
    // the 6-byte header, so 262 bytes serve code points 0 to 255.
    if (format_ == 0) {
      const uint32_t bytes = u16(map_ + 2);
      if (cp + 6 >= bytes) return 0u;
      if (!within(cmap_, map_ + 6 + cp, 1, "the character map")) return std::nullopt;
      return byte(map_ + 6 + cp);
    }
    if (format_ == 6) {
      const uint32_t start = u16(map_ + 6), n = u16(map_ + 8);
      if (cp < start || cp >= start + n) return 0u;
      return read16(map_ + 10 + 2ull * (cp - start));
    }
    if (format_ == 12 || format_ == 13) {
      uint64_t low = 0, high = u32(map_ + 12);
      while (low < high) {
        const uint64_t mid = low + ((high - low) >> 1);
        const uint32_t from = u32(map_ + 16 + mid * 12), to = u32(map_ + 16 + mid * 12 + 4);
        if (cp < from) high = mid;
        else if (cp > to) low = mid + 1;
        else {
          const uint64_t g = u32(map_ + 16 + mid * 12 + 8);
          // Format 12 numbers a group's glyphs in a row, format 13 gives them all the same one: in
          // a group from 65 with glyph 36, code point 67 gets 38 or 36. The clamp keeps a huge sum
          // from wrapping to a small number that run() would accept.
          return static_cast<uint32_t>(std::min<uint64_t>(format_ == 12 ? g + cp - from : g, UINT32_MAX));
        }
      }
      return 0u;
    }
    // Format 4: segments searched with the header's own search fields, as stb does.
    const uint32_t segs = u16(map_ + 6) >> 1;
    // These fields come from the file unverified, so every position built from them goes through
    // read16().
    uint32_t range = u16(map_ + 8) >> 1;
    uint32_t selector = u16(map_ + 10);
    const uint32_t shift = u16(map_ + 12) >> 1;
    const uint64_t ends = map_ + 14;
    uint64_t search = ends;
    if (cp > 0xFFFF) return 0u;
    // Take end codes 126, 255, 65535 with range 2, selector 1, shift 1. For code point 200 the
    // probe reads 255 and search stays. After the step back, the loop reads 126 and moves up one
    // entry; the step forward then lands on item 1, the first segment ending at or after 200.
    auto v = read16(search + shift * 2ull);
    if (!v) return std::nullopt;
    if (cp >= *v) search += shift * 2ull;
    search -= 2;
    while (selector != 0) {
      range >>= 1;
      v = read16(search + range * 2ull);
      if (!v) return std::nullopt;
      if (cp > *v) search += range * 2ull;
      --selector;
    }
    search += 2;
    const auto item = static_cast<uint16_t>((search - ends) >> 1);
    // End codes, 2 spare bytes, start codes, deltas and range offsets follow each other: with 3
    // segments the four arrays begin at bytes 14, 22, 28 and 34 of the map.
    const auto start = read16(map_ + 14 + segs * 2ull + 2 + 2ull * item);
    const auto last = read16(ends + 2ull * item);
    if (!start || !last) return std::nullopt;
    if (cp < *start || cp > *last) return 0u;
    const uint64_t rangeAt = map_ + 14 + segs * 6ull + 2 + 2ull * item;
    const auto offset = read16(rangeAt);
    if (!offset) return std::nullopt;
    // Without a glyph list the delta is added modulo 65536: code point 65 with delta -29 gives
    // glyph 36.
    if (*offset == 0) {
      const auto delta = read16(map_ + 14 + segs * 4ull + 2 + 2ull * item);
      if (!delta) return std::nullopt;
      return static_cast<uint16_t>(cp + static_cast<uint32_t>(static_cast<int16_t>(*delta)));
    }
    // The offset counts from where it is itself stored: with offset 4, the third code point of a
    // segment is read at rangeAt + 8.
    const auto g = read16(rangeAt + *offset + (cp - *start) * 2ull);
    if (!g) return std::nullopt;
    return *g;
  }

  // The first longMetrics_ glyphs take 4 bytes each, later ones 2: with 3 long entries, glyph 5
  // needs 12 + 4 + 2 = 18 bytes.
  bool metrics(uint32_t g) {
    const uint64_t need = g < longMetrics_ ? 4ull * g + 4 : 4ull * longMetrics_ + 2ull * (g - longMetrics_) + 2;
    if (hmtx_.length < need) return fail("table 'hmtx' has no metrics for glyph " + std::to_string(g));
    return true;
  }

  std::optional<Extent> glyph(uint32_t g, int depth) {
    if (const auto it = done_.find(g); it != done_.end()) return it->second;
    // open_ holds the chain of glyphs being walked, so meeting g there again means endless
    // recursion.
    if (depth > kMaxComponentDepth || open_.count(g) != 0) {
      fail("glyph " + std::to_string(g) + " is built from itself or nested too deep");
      return std::nullopt;
    }
    open_.insert(g);
    std::optional<Extent> e = outline(g, depth);
    // Taken out again so that a part used twice side by side does not count as a cycle.
    open_.erase(g);
    // composite() stops adding parts once past the limit; here that becomes a failure.
    if (e && e->vertices > kMaxGlyphVertices) {
      fail("glyph " + std::to_string(g) + " has over " + std::to_string(kMaxGlyphVertices) + " points");
      e.reset();
    }
    if (e) done_.emplace(g, *e);
    return e;
  }

  std::optional<Extent> outline(uint32_t g, int depth) {
    // Entry g + 1 exists too, since fixedTables() measured 'loca' for one more than the glyph
    // count. 16-bit entries hold half the offset: 120 means byte 240 of 'glyf'.
    const uint64_t at = loca_.offset + g * (locaLong_ ? 4ull : 2ull);
    const uint64_t from = locaLong_ ? u32(at) : u16(at) * 2ull;
    const uint64_t to = locaLong_ ? u32(at + 4) : u16(at + 2) * 2ull;
    const std::string name = "glyph " + std::to_string(g);
    if (from > to || to > glyf_.length) {
      fail(name + " lies outside table 'glyf'");
      return std::nullopt;
    }
    if (from == to) return Extent{};  // an empty glyph: stb draws nothing
    const Table body{glyf_.offset + from, to - from};
    if (body.length < 10) {
      fail(name + " is cut short");
      return std::nullopt;
    }
    const int contours = s16(body.offset);
    const int x0 = s16(body.offset + 2), y0 = s16(body.offset + 4), x1 = s16(body.offset + 6), y1 = s16(body.offset + 8);
    // With a line height of 2400, a box at depth 0 may span up to 9600 units each way.
    if (x0 > x1 || y0 > y1 || (depth == 0 && (x1 - x0 > kMaxBoxInLines * lineHeight_ || y1 - y0 > kMaxBoxInLines * lineHeight_))) {
      fail(name + " has a bad box");
      return std::nullopt;
    }
    if (contours > 0) return simple(body, contours, name);
    if (contours < 0) return composite(body, depth, name);
    return Extent{};
  }

  // Contour ends, instructions, flags, x steps and y steps follow each other with no stored
  // positions, so p must pass through them in this order.
  std::optional<Extent> simple(const Table& body, int contours, const std::string& name) {
    const uint64_t ends = body.offset + 10;
    const auto nc = static_cast<uint64_t>(contours);
    if (!within(body, ends, 2 * nc + 2, name.c_str())) return std::nullopt;
    std::vector<uint32_t> endPoint(static_cast<size_t>(contours));
    for (size_t i = 0; i < endPoint.size(); ++i) {
      endPoint[i] = u16(ends + 2 * i);
      // Strictly rising ends give each contour at least one point and make the last end the
      // highest, so n covers them all.
      if (i > 0 && endPoint[i] <= endPoint[i - 1]) {
        fail(name + " has contours out of order");
        return std::nullopt;
      }
    }
    const uint64_t instructions = u16(ends + 2 * nc);
    uint64_t p = ends + 2 * nc + 2 + instructions;
    if (!within(body, p, 0, name.c_str())) return std::nullopt;
    const size_t n = endPoint.back() + 1u;
    std::vector<uint8_t> flags(n);
    uint8_t flag = 0, repeat = 0;
    for (size_t i = 0; i < n; ++i) {
      if (repeat == 0) {
        if (!within(body, p, 1, name.c_str())) return std::nullopt;
        flag = byte(p++);
        // The next byte counts further points that share this flag: 3 covers four points in all. A
        // count reaching past n is cut off by the loop.
        if (flag & 8) {
          if (!within(body, p, 1, name.c_str())) return std::nullopt;
          repeat = byte(p++);
        }
      } else {
        --repeat;
      }
      flags[i] = flag;
    }
    // A last contour of one off-curve point makes stb read the point after the end.
    const size_t lastStart = contours > 1 ? endPoint[endPoint.size() - 2] + 1u : 0u;
    if (lastStart == n - 1 && !(flags[n - 1] & 1)) {
      fail(name + " ends on a lone off-curve point");
      return std::nullopt;
    }
    // Room for n points plus two per contour: one contour of 4 points gives 6.
    Extent e{0, 0, 0, 0, n + 2 * nc};
    for (int axis = 0; axis < 2; ++axis) {
      const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
      // Cannot overflow: there are at most 65536 steps, each at most 32768 in size.
      int32_t v = 0;
      double lo = 0, hi = 0;
      for (size_t i = 0; i < n; ++i) {
        // A short step is one byte with its sign in sameBit: 50 without that bit moves by -50. For
        // long steps, sameBit means no move and no stored bytes.
        if (flags[i] & shortBit) {
          if (!within(body, p, 1, name.c_str())) return std::nullopt;
          const int32_t step = byte(p++);
          v += (flags[i] & sameBit) ? step : -step;
        } else if (!(flags[i] & sameBit)) {
          if (!within(body, p, 2, name.c_str())) return std::nullopt;
          v += s16(p);
          p += 2;
        }
        // stb keeps points in int16, so a larger sum wraps here too: 40000 becomes -25536.
        const auto kept = static_cast<int16_t>(v);
        lo = std::min<double>(lo, kept);
        hi = std::max<double>(hi, kept);
      }
      (axis == 0 ? e.x0 : e.y0) = lo;
      (axis == 0 ? e.x1 : e.y1) = hi;
    }
    return e;
  }

  std::optional<Extent> composite(const Table& body, int depth, const std::string& name) {
    uint64_t p = body.offset + 10;
    Extent all{};
    // Each turn uses up at least 6 bytes of the glyph, so within() ends a list that never clears
    // its continue bit.
    for (bool more = true; more;) {
      if (!within(body, p, 4, name.c_str())) return std::nullopt;
      const uint16_t flags = u16(p), part = u16(p + 2);
      p += 4;
      // Parts placed by matching points make stb assert.
      if (!(flags & 2)) {
        fail(name + " places a part by its points");
        return std::nullopt;
      }
      // The two columns of a 2x2 matrix, then the offset; identity unless the flags bring a scale.
      std::array<double, 6> m = {1, 0, 0, 1, 0, 0};
      const uint64_t args = (flags & 1) ? 4 : 2;
      const uint64_t scale = (flags & 8) ? 2 : (flags & 64) ? 4 : (flags & 128) ? 8 : 0;
      if (!within(body, p, args + scale, name.c_str())) return std::nullopt;
      if (flags & 1) {
        m[4] = s16(p);
        m[5] = s16(p + 2);
      } else {
        m[4] = static_cast<int8_t>(byte(p));
        m[5] = static_cast<int8_t>(byte(p + 1));
      }
      p += args;
      auto f2dot14 = [&](uint64_t o) { return s16(o) / 16384.0; };
      if (flags & 8) {
        m[0] = m[3] = f2dot14(p);
      } else if (flags & 64) {
        m[0] = f2dot14(p);
        m[3] = f2dot14(p + 2);
      } else if (flags & 128) {
        m[0] = f2dot14(p);
        m[1] = f2dot14(p + 2);
        m[2] = f2dot14(p + 4);
        m[3] = f2dot14(p + 6);
      }
      // p and more are updated before the skip below, or the next part would be read from the
      // wrong place.
      p += scale;
      more = (flags & 32) != 0;
      if (part >= numGlyphs_) continue;  // stb skips a part it cannot find
      const std::optional<Extent> child = glyph(part, depth + 1);
      if (!child) return std::nullopt;
      all.vertices += child->vertices;
      if (all.vertices > kMaxGlyphVertices) break;
      // stb keeps the placed points in int16: every corner (and the origin, where its line
      // points keep their unused control point) must land inside that range.
      const double sx = std::hypot(m[0], m[1]), sy = std::hypot(m[2], m[3]);
      for (double x : {child->x0, child->x1, 0.0}) {
        for (double y : {child->y0, child->y1, 0.0}) {
          // The scale reaches the offset too: with m[0] 0.5, m[1] and m[2] 0, x 1000 and m[4] 100,
          // px is 0.5 * (500 + 100) = 300.
          const double px = sx * (m[0] * x + m[2] * y + m[4]), py = sy * (m[1] * x + m[3] * y + m[5]);
          if (std::fabs(px) > 32767 || std::fabs(py) > 32767) {
            fail(name + " places a part outside the glyph space");
            return std::nullopt;
          }
          all.x0 = std::min(all.x0, std::trunc(px));
          all.x1 = std::max(all.x1, std::trunc(px));
          all.y0 = std::min(all.y0, std::trunc(py));
          all.y1 = std::max(all.y1, std::trunc(py));
        }
      }
    }
    return all;
  }

  const std::vector<unsigned char>& d_;
  std::string fault_;
  std::map<uint32_t, Table> tables_;
  Table head_, hhea_, maxp_, hmtx_, loca_, glyf_, cmap_;
  uint16_t locaLong_ = 0;
  int lineHeight_ = 0;
  uint32_t longMetrics_ = 0, numGlyphs_ = 0;
  // Counted from the start of the file, not of 'cmap'.
  uint64_t map_ = 0;
  uint16_t format_ = 0;
  std::map<uint32_t, Extent> done_;
  std::set<uint32_t> open_;
};

}  // namespace

std::string fontFault(const std::vector<unsigned char>& ttf, uint32_t first, uint32_t count) {
  return FontCheck(ttf).run(first, count);
}

}  // namespace sky::render
