// PNGs as other tools write them read back as RGBA, and damaged ones are refused with one
// line naming the file and what is wrong. The files are put together here byte by byte
// (image data in stored deflate blocks), so each case is exactly the fault it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"
#include "platform/store/prefs_format.h"
#include "tests/platform/store/temp_dir.h"

namespace sky::render {
namespace {

// The eight bytes that open a PNG. None of them is zero, so building the string from a plain
// literal keeps them all.
const std::string kSignature = "\x89PNG\r\n\x1a\n";

// Most significant byte first, as PNG lengths, sizes and CRCs and zlib's closing checksum are
// stored: 100000 (0x000186A0) becomes 00 01 86 A0.
std::string be32(uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length counts the body alone, while the CRC covers type and body but not the length. Every
// chunk is thus 12 bytes longer than its body, which the offsets in the damage cases rely on.
std::string chunk(const std::string& type, const std::string& body) {
  return be32(static_cast<uint32_t>(body.size())) + type + body + be32(sky::prefs::crc32(type + body));
}

// The three closing zeros are compression, filter and interlace method. Values go in unchecked, so
// a case can declare a size or depth that no valid file has, under a correct CRC.
std::string header(uint32_t w, uint32_t h, int depth, int colour) {
  return chunk("IHDR", be32(w) + be32(h) + std::string{static_cast<char>(depth), static_cast<char>(colour), 0, 0, 0});
}

// zlib stream of one stored (uncompressed) block.
std::string zlibStored(const std::string& raw) {
  // Adler-32 over the uncompressed bytes: a starts at 1, so empty input gives checksum 1.
  uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so raw must stay below 65536 bytes.
  const auto n = static_cast<uint16_t>(raw.size());
  const auto nn = static_cast<uint16_t>(~n);
  // Two bytes of zlib header, then 01 for a final stored block, then the length and its
  // complement, low byte first, unlike be32. 14 raw bytes give 0E 00 F1 FF.
  std::string z{'\x78', '\x01', '\x01', static_cast<char>(n & 0xFF), static_cast<char>(n >> 8),
                static_cast<char>(nn & 0xFF), static_cast<char>(nn >> 8)};
  return z + raw + be32((b << 16) | a);
}

// Rows of raw samples, each after filter byte 0.
std::string png(uint32_t w, uint32_t h, int depth, int colour, const std::vector<std::string>& rows) {
  // Rows are not checked against w, h or depth; the damage cases use this to declare one size and
  // supply another.
  std::string raw;
  for (const auto& r : rows) raw += '\0' + r;
  return kSignature + header(w, h, depth, colour) + chunk("IDAT", zlibStored(raw)) + chunk("IEND", "");
}

bool readBytes(const std::string& bytes, RgbaImage& out, std::string& error, std::filesystem::path& file) {
  // The temporary stream is closed at the end of this statement, so the bytes are on file before
  // readPng opens it. Truncating keeps a longer earlier case from leaving its tail behind.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return readPng(file, out, error);
}

TEST(PngRead, GreyRgbAndSixteenBitFilesComeOutAsRgba) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<uint8_t> pixels;  // 2x1, RGBA
  };
  // Samples holding zero bytes need the explicit length, or the string would end early. Grey is
  // repeated into three channels, missing alpha reads as 255, and 16-bit samples keep their high
  // byte: 0x7FFF becomes 0x7F.
  const Case cases[] = {
      {"8-bit grey", png(2, 1, 8, 0, {std::string("\x10\xF0", 2)}), {0x10, 0x10, 0x10, 255, 0xF0, 0xF0, 0xF0, 255}},
      {"grey and alpha", png(2, 1, 8, 4, {std::string("\x10\x80\xF0\x00", 4)}), {0x10, 0x10, 0x10, 0x80, 0xF0, 0xF0, 0xF0, 0}},
      {"8-bit RGB", png(2, 1, 8, 2, {std::string("\x01\x02\x03\xFA\xFB\xFC", 6)}), {1, 2, 3, 255, 0xFA, 0xFB, 0xFC, 255}},
      {"16-bit RGBA", png(2, 1, 16, 6, {std::string("\x12\x34\x56\x78\x9A\xBC\xDE\xF0" "\x00\x01\x7F\xFF\x80\x00\xFF\xFF", 16)}),
       {0x12, 0x56, 0x9A, 0xDE, 0x00, 0x7F, 0x80, 0xFF}},
  };
  sky::test::TempDir tmp;
  auto file = tmp.path() / "in.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(readBytes(c.bytes, img, error, file)) << error;
    EXPECT_EQ(img.width, 2);
    EXPECT_EQ(img.height, 1);
    EXPECT_EQ(img.pixels, c.pixels);
  }
}

TEST(PngRead, DamagedFilesAreRefusedWithOneLineNamingTheFileAndTheFault) {
  const std::string good = png(2, 2, 8, 2, {std::string(6, '\x40'), std::string(6, '\x80')});
  std::string badSignature = good;
  badSignature[1] = 'Q';
  std::string flippedPixel = good;
  // Stepping back from the end: 12 bytes of IEND, 4 of CRC, 4 of Adler-32, 1 to land on the
  // sample. The CRC is left as it was, so it no longer matches.
  flippedPixel[good.size() - 12 - 4 - 4 - 1] ^= 0x01;  // the last sample (before IDAT's adler32 and CRC)
  const std::string ihdrOnly = kSignature + header(2, 2, 8, 2);
  // Valid chunks around image data that is not a zlib stream: stb's own error is passed on.
  const std::string notZlib = kSignature + header(2, 2, 8, 2) + chunk("IDAT", std::string(20, '\x55')) + chunk("IEND", "");
  struct Case {
    const char* what;
    std::string bytes;
    std::string says;
  };
  // The cut at 20 falls right after the width: 8 signature bytes, 8 of chunk length and type, 4 of
  // width. Dropping the last 20 keeps every sample but loses the Adler-32, the CRC and IEND. The
  // size cases carry no rows, so they expect the refusal to name the declared size.
  const Case cases[] = {
      {"an empty file", "", "not a PNG file"},
      {"a bad signature", badSignature, "not a PNG file"},
      {"a text file", "hello, this is not a picture", "not a PNG file"},
      {"cut inside the header", good.substr(0, 20), "cut short"},
      {"cut inside the image data", good.substr(0, good.size() - 20), "cut short"},
      {"no end chunk", ihdrOnly, "cut short"},
      {"a flipped bit in the image data", flippedPixel, "checksum mismatch in chunk IDAT"},
      {"huge dimensions", png(100000, 16, 8, 2, {}), "image of 100000x16 pixels"},
      {"4-billion-pixel height", png(1, 0xFFFFFFFFu, 8, 2, {}), "image of 1x4294967295 pixels"},
      {"zero width", png(0, 4, 8, 2, {}), "image of 0x4 pixels"},
      {"image data before the header", kSignature + chunk("IDAT", zlibStored("")) + header(2, 2, 8, 2) + chunk("IEND", ""),
       "no header"},
      {"a bit depth PNG has not", png(2, 2, 7, 2, {std::string(6, '\x40'), std::string(6, '\x80')}), "damaged PNG"},
      {"image data that is not deflate", notZlib, "damaged PNG"},
      {"too few rows", png(2, 2, 8, 2, {std::string(6, '\x40')}), "damaged PNG"},
  };
  sky::test::TempDir tmp;
  auto file = tmp.path() / "damaged.png";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RgbaImage img;
    std::string error;
    EXPECT_FALSE(readBytes(c.bytes, img, error, file));
    // rfind from position 0 can match only at the start, so the message must begin with the path.
    EXPECT_EQ(error.rfind(file.string() + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  // The good file itself reads: the cases fail for their fault alone.
  RgbaImage img;
  std::string error;
  ASSERT_TRUE(readBytes(good, img, error, file)) << error;
  // The second row was filled with 0x80, so this also shows that rows are not swapped.
  EXPECT_EQ(img.at(1, 1)[0], 0x80);
}

TEST(PngWrite, ImagesLargerThanTheReaderTakesAreNotWritten) {
  sky::test::TempDir tmp;
  RgbaImage wide;
  wide.width = 16385;
  wide.height = 1;
  // The buffer matches the declared size, four bytes a pixel, leaving the width as the only reason
  // to refuse.
  wide.pixels.assign(16385u * 4u, 0);
  std::string error;
  EXPECT_FALSE(writePng(tmp.path() / "wide.png", wide, error));
  EXPECT_NE(error.find("16385x1"), std::string::npos) << error;
  // A refused write must not leave even an empty or partial file.
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path()));
}

}  // namespace
}  // namespace sky::render
