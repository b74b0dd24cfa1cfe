/*
 * Turns a map of named 32-bit integers into checksummed text and back. Encoding builds the body
 * first, because the header in front of it carries the body's count and CRC. Decoding checks the
 * header, then the version, then the checksum, and only then reads the lines, stopping at the
 * first fault with a reason. Both directions share one test for bytes that need no escape, which
 * keeps them exact inverses. Nothing is kept between calls except the constant CRC table.
 */
#include "platform/store/prefs_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

namespace sky::prefs {

namespace {

constexpr std::string_view kMagic = "skybus-prefs";
constexpr int kVersion = 1;

// Built on the first call and reused: entry i is the CRC remainder of byte i, worked out bit by
// bit, lowest bit first.
const std::array<uint32_t, 256>& crcTable() {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  return table;
}

bool plainKeyByte(unsigned char c) { return c > 0x20 && c < 0x7f && c != '=' && c != '%'; }

std::string escapeKey(std::string_view key) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (char ch : key) {
    // Where char is signed, a byte such as 0xE9 would be negative and index outside hex; as
    // unsigned it gives "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (plainKeyByte(c)) {
      out += ch;
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Lower-case digits give -1, so "%3d" is refused while "%3D" reads as '='.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unescapeKey(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const auto c = static_cast<unsigned char>(in[i]);
    if (c == '%') {
      // Both digits must be inside the key: "%3D" passes with i + 2 = 2 and size 3, "%3" does not.
      if (i + 2 >= in.size()) return false;
      const int hi = hexValue(in[i + 1]);
      const int lo = hexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return false;
      const auto byte = static_cast<unsigned char>(hi * 16 + lo);
      if (plainKeyByte(byte)) return false;  // only one spelling per key
      out += static_cast<char>(byte);
      i += 2;
    } else if (plainKeyByte(c)) {
      out += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return true;
}

// from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
template <class N>
bool parseNumber(std::string_view s, N& out, int base = 10) {
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out, base);
  return ec == std::errc() && p == end;
}

// A whole number in our own spelling (an optional '-', then digits) that does not fit in 32 bits.
bool isTooBig(std::string_view s) {
  const std::string_view digits = s.starts_with('-') ? s.substr(1) : s;
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  int32_t value = 0;
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc::result_out_of_range;
}

}  // namespace

// An empty body gives 0, so an empty store's header ends in "0 00000000".
uint32_t crc32(std::string_view bytes) {
  const auto& t = crcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (char ch : bytes) c = t[(c ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string encode(const Values& values) {
  std::string body;
  for (const auto& [key, value] : values) {
    body += escapeKey(key);
    body += '=';
    body += std::to_string(value);
    body += '\n';
  }
  // The longest header, with a 20-digit count, is 45 characters, so it is never cut.
  char header[64];
  std::snprintf(header, sizeof header, "%s %d %zu %08x\n", kMagic.data(), kVersion,
                values.size(), static_cast<unsigned>(crc32(body)));
  return header + body;
}

// On failure `out` may already hold some entries, so use it only after true; `outOfRange` is
// filled on success alone.
bool decode(std::string_view text, Values& out, std::string& reason, std::vector<std::string>* outOfRange) {
  out.clear();
  if (outOfRange != nullptr) outOfRange->clear();
  std::vector<std::string> skipped;   // the keys
  std::vector<std::string> spelled;   // the same, as the file spells them
  const size_t eol = text.find('\n');
  if (eol == std::string_view::npos) {
    reason = text.empty() ? "empty file" : "no header line";
    return false;
  }
  const std::string_view header = text.substr(0, eol);
  const std::string_view body = text.substr(eol + 1);

  // "skybus-prefs <version> <count> <crc>"
  std::string_view parts[4];
  size_t n = 0;
  size_t start = 0;
  while (n < 4 && start <= header.size()) {
    size_t sp = header.find(' ', start);
    if (sp == std::string_view::npos) sp = header.size();
    parts[n++] = header.substr(start, sp - start);
    start = sp + 1;
  }
  int version = 0;
  size_t count = 0;
  uint32_t crc = 0;
  // After the last part `start` is one past the header's size; anything smaller means a fifth part
  // or a trailing space.
  if (n != 4 || start <= header.size() || parts[0] != kMagic || !parseNumber(parts[1], version) ||
      !parseNumber(parts[2], count) || parts[3].size() != 8 || !parseNumber(parts[3], crc, 16)) {
    reason = "not a preferences file (bad header)";
    return false;
  }
  if (version != kVersion) {
    reason = "unknown format version " + std::to_string(version);
    return false;
  }
  if (crc32(body) != crc) {
    reason = "checksum mismatch (torn or altered file)";
    return false;
  }
  size_t pos = 0;
  size_t lineNo = 1;
  std::string key;
  while (pos < body.size()) {
    ++lineNo;
    const size_t end = body.find('\n', pos);
    if (end == std::string_view::npos) {
      reason = "line " + std::to_string(lineNo) + " is not terminated";
      return false;
    }
    const std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    // A '=' within a key is written as %3D, so the first one always ends the key.
    const size_t eq = line.find('=');
    int32_t value = 0;
    const bool isKey = eq != std::string_view::npos && unescapeKey(line.substr(0, eq), key);
    // 2147483648 is skipped here, 2147483647 is read below. Without `outOfRange` the big value
    // fails the whole text instead.
    if (isKey && outOfRange != nullptr && isTooBig(line.substr(eq + 1))) {
      if (out.contains(key) || std::find(skipped.begin(), skipped.end(), key) != skipped.end()) {
        reason = "line " + std::to_string(lineNo) + " repeats a key";
        return false;
      }
      skipped.push_back(key);
      spelled.emplace_back(line.substr(0, eq));
      continue;
    }
    if (!isKey || !parseNumber(line.substr(eq + 1), value)) {
      reason = "line " + std::to_string(lineNo) + " is not key=value";
      return false;
    }
    if (std::find(skipped.begin(), skipped.end(), key) != skipped.end() || !out.emplace(key, value).second) {
      reason = "line " + std::to_string(lineNo) + " repeats a key";
      return false;
    }
  }
  // Skipped keys still count: three lines with one too big give 2 + 1, matching a header that says
  // 3.
  const size_t keys = out.size() + skipped.size();
  if (keys != count) {
    reason = "holds " + std::to_string(keys) + " keys, header says " + std::to_string(count);
    return false;
  }
  if (outOfRange != nullptr) *outOfRange = std::move(spelled);
  return true;
}

}  // namespace sky::prefs
