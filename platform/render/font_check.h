#pragma once
// A TrueType file checked before stb_truetype reads it. stb trusts every offset, length and count
// in the file, so a damaged font makes it read outside the buffer; here each table it reads, and
// each glyph that baking a range of code points draws, is walked first against the file's size.
#include <cstdint>
#include <string>
#include <vector>

namespace sky::render {

// Fonts above this are refused: stb does its offset sums in int.
inline constexpr size_t kMaxFontBytes = 64u << 20;

// Empty when baking code points first .. first + count - 1 from this font is safe; otherwise what
// is wrong, in a few words ("table 'glyf' runs past the end of the file ...").
std::string fontFault(const std::vector<unsigned char>& ttf, uint32_t first, uint32_t count);

}  // namespace sky::render
