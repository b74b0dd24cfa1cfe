/*
 * Writes a recorded run as lines of text and reads it back. encode builds the body first, then
 * puts a header with the body's checksum before it; decode checks header, versions and checksum
 * before it parses any line. Texts are escaped so that no word holds a space or a newline, which
 * lets both levels split plainly. escape and unescape, hexFloat and readFloat, frameLine and
 * readFrame are pairs: a change to one side needs the same change to the other.
 */
#include "platform/replay/replay_file.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/store/prefs_format.h"

namespace sky::replay {

namespace {

constexpr std::string_view kMagic = "skybus-replay";

// "a b%" becomes "a%20b%25". Escaping '%' itself keeps the result unambiguous.
std::string escape(std::string_view s) {
  std::string out;
  for (const char c : s) {
    // Where char is signed, a byte such as 0xE9 would be negative, pass the lower test and print
    // as more than two digits.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '%') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Undoes escape; bytes without a '%' are taken as they are. On false, out holds what was decoded
// up to the fault.
bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be there: in "ab%4" the '%' is at 2 and the size is 4, so the text is
    // refused.
    if (i + 2 >= s.size()) return false;
    const int hi = hexDigit(s[i + 1]);
    const int lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return false;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return true;
}

// Gives the shortest hexadecimal form that reads back to the same bits, independent of the locale
// and without a 0x prefix: 0.5 is "1p-1".
std::string hexFloat(float v) {
  char buf[48];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
  return ec == std::errc{} ? std::string(buf, p) : std::string("0p+0");
}

bool readFloat(std::string_view s, float& v) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::hex);
  // The whole word must be used up, so "1p-1z" fails. from_chars also accepts "inf" and "nan",
  // which the last test turns away.
  return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(v);
}

// Trailing characters fail, and so does a number that does not fit T: 3000000000 is refused for a
// 32-bit signed value.
template <class T>
bool readInt(std::string_view s, T& v) {
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc{} && p == s.data() + s.size();
}

// Split at every space: "option --autopilot " has an empty third word.
std::vector<std::string_view> words(std::string_view line) {
  // The result has at least one word, as an empty line gives one empty word; decode relies on this
  // when it reads w[0]. The views point into the caller's text and last only as long as it does.
  std::vector<std::string_view> out;
  size_t i = 0;
  for (;;) {
    const size_t j = line.find(' ', i);
    if (j == std::string_view::npos) {
      out.push_back(line.substr(i));
      return out;
    }
    out.push_back(line.substr(i, j - i));
    i = j + 1;
  }
}

// Writes only what happened: a frame with nothing but a step of 0.5 is "f 1p-1". Order is kept
// within each group, but not between groups, such as keys and pointer events.
std::string frameLine(const Frame& f) {
  std::string s = "f " + hexFloat(f.dt);
  for (const Action& a : f.before) {
    switch (a.kind) {
      case Action::Kind::Focus: s += a.focused ? " F 1" : " F 0"; break;
      case Action::Kind::Tap: s += " T " + hexFloat(a.at.x) + " " + hexFloat(a.at.y); break;
      case Action::Kind::AdClose: s += " C"; break;
    }
  }
  for (const auto& k : f.input.keys) s += std::string(k.press ? " k+ " : " k- ") + keyName(k.key);
  for (const Key k : f.input.taps) s += std::string(" t ") + keyName(k);
  for (const PointerEvent& p : f.input.pointer) {
    const char* type = p.type == PointerEvent::Type::Down ? "d" : p.type == PointerEvent::Type::Move ? "m" : "u";
    s += std::string(" p ") + type + " " + std::to_string(p.id) + " " + hexFloat(p.screen.x) + " " + hexFloat(p.screen.y);
  }
  for (const auto& [name, v] : f.axes) s += " x " + escape(name) + " " + hexFloat(v);
  if (f.accelerationChanged)
    s += " g " + hexFloat(f.acceleration.x) + " " + hexFloat(f.acceleration.y) + " " + hexFloat(f.acceleration.z);
  // Width 0 means that the size did not change, so it is never written.
  if (f.screenWidth > 0)
    s += " s " + std::to_string(f.screenWidth) + " " + std::to_string(f.screenHeight);
  return s;
}

// The tokens after "f": false on anything this format does not know.
bool readFrame(const std::vector<std::string_view>& w, Frame& f) {
  // A frame needs at least its step, and time cannot run backwards.
  if (w.size() < 2 || !readFloat(w[1], f.dt) || f.dt < 0.0f) return false;
  size_t i = 2;
  // After the token is taken, i stands on its first argument. A token with too few words left
  // matches no branch and ends in the final else, which refuses the line.
  auto need = [&](size_t n) { return i + n <= w.size(); };
  // Only the exact spelling that keyName writes is accepted, not another one that parseKey may
  // understand.
  auto key = [&](std::string_view s, Key& k) { return parseKey(s, k) && s == keyName(k); };
  while (i < w.size()) {
    const std::string_view t = w[i++];
    if (t == "F" && need(1) && (w[i] == "0" || w[i] == "1")) {
      f.before.push_back({Action::Kind::Focus, w[i] == "1", Vec2{0.0f}});
      i += 1;
    } else if (t == "T" && need(2)) {
      Action a{Action::Kind::Tap, true, Vec2{0.0f}};
      if (!readFloat(w[i], a.at.x) || !readFloat(w[i + 1], a.at.y)) return false;
      f.before.push_back(a);
      i += 2;
    } else if (t == "C") {
      f.before.push_back({Action::Kind::AdClose, true, Vec2{0.0f}});
    } else if ((t == "k+" || t == "k-") && need(1)) {
      Key k{};
      if (!key(w[i], k)) return false;
      f.input.keys.push_back({k, t == "k+"});
      i += 1;
    } else if (t == "t" && need(1)) {
      Key k{};
      if (!key(w[i], k)) return false;
      f.input.taps.push_back(k);
      i += 1;
    } else if (t == "p" && need(4)) {
      PointerEvent p;
      if (w[i] == "d") p.type = PointerEvent::Type::Down;
      else if (w[i] == "m") p.type = PointerEvent::Type::Move;
      else if (w[i] == "u") p.type = PointerEvent::Type::Up;
      else return false;
      if (!readInt(w[i + 1], p.id) || !readFloat(w[i + 2], p.screen.x) || !readFloat(w[i + 3], p.screen.y)) return false;
      f.input.pointer.push_back(p);
      i += 4;
    } else if (t == "x" && need(2)) {
      std::string name;
      float v = 0.0f;
      if (!unescape(w[i], name) || name.empty() || !readFloat(w[i + 1], v)) return false;
      f.axes.emplace_back(std::move(name), v);
      i += 2;
    } else if (t == "g" && need(3)) {
      f.accelerationChanged = true;
      if (!readFloat(w[i], f.acceleration.x) || !readFloat(w[i + 1], f.acceleration.y) ||
          !readFloat(w[i + 2], f.acceleration.z))
        return false;
      i += 3;
    } else if (t == "s" && need(2)) {
      // Zero is refused here because in a Frame it stands for an unchanged size.
      if (!readInt(w[i], f.screenWidth) || !readInt(w[i + 1], f.screenHeight) || f.screenWidth <= 0 ||
          f.screenHeight <= 0)
        return false;
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}

std::string crcText(std::string_view body) {
  char buf[12];
  // Padded with zeros to the eight digits that decode demands: 0x1a2b is written as "00001a2b".
  std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(prefs::crc32(body)));
  return buf;
}

}  // namespace

std::string Replay::option(std::string_view name, std::string fallback) const {
  // If a name was recorded twice, the first one wins.
  for (const auto& [n, v] : options) {
    if (n == name) return v;
  }
  return fallback;
}

std::string encodeFrame(const Frame& f) { return frameLine(f) + "\n"; }

std::string encode(const Replay& r, std::string_view moreFrames) {
  std::string body;
  for (const auto& [name, value] : r.options) body += "option " + escape(name) + " " + escape(value) + "\n";
  for (const auto& [key, value] : r.startSave) body += "save " + escape(key) + " " + std::to_string(value) + "\n";
  body += "window " + std::to_string(r.windowWidth) + " " + std::to_string(r.windowHeight) + "\n";
  for (const Frame& f : r.frames) body += encodeFrame(f);
  // Added as it is, so each line in it must already end in a newline, as encodeFrame's do.
  body += moreFrames;
  for (const std::string& e : r.end) body += "end " + escape(e) + "\n";
  // The checksum covers the body alone; the header's own fields are checked one by one in decode.
  return std::string(kMagic) + " " + std::to_string(kFormat) + " " + escape(r.version) + " " + crcText(body) + "\n" + body;
}

// out is reset first and filled along the way, so after a false return it may hold part of a run
// and should not be played.
bool decode(std::string_view text, std::string_view version, Replay& out, std::string& reason) {
  out = Replay{};
  const size_t nl = text.find('\n');
  // Without a newline nl is npos, and substr then takes the whole text as the header.
  const auto head = words(text.substr(0, nl));
  if (head.empty() || head[0] != kMagic) {
    reason = "not a replay";
    return false;
  }
  int format = 0;
  if (head.size() != 4 || !readInt(head[1], format) || !unescape(head[2], out.version) || head[3].size() != 8) {
    // A damaged header with no newline after it counts as a file cut short.
    reason = nl == std::string_view::npos ? "truncated" : "bad header";
    return false;
  }
  if (format != kFormat) {
    reason = "replay format " + std::to_string(format) + ", this game reads format " + std::to_string(kFormat);
    return false;
  }
  // The versions must match exactly. This comes before the checksum, so a file from another
  // version is reported as such, even if its body is damaged too.
  if (out.version != version) {
    reason = "made by skybus " + out.version + ", this is skybus " + std::string(version);
    return false;
  }
  if (nl == std::string_view::npos) {
    reason = "truncated";
    return false;
  }
  const std::string_view body = text.substr(nl + 1);
  if (crcText(body) != head[3]) {
    // A complete body ends in a newline, so a missing one points to a cut. A cut that falls
    // exactly after a line shows up as a bad checksum.
    reason = body.empty() || body.back() != '\n' ? "truncated" : "bad checksum";
    return false;
  }
  bool sawWindow = false;
  size_t lineNo = 1;
  for (size_t i = 0; i < body.size();) {
    const size_t e = body.find('\n', i);
    if (e == std::string_view::npos) {
      reason = "truncated";
      return false;
    }
    const auto w = words(body.substr(i, e - i));
    i = e + 1;
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    const std::string_view kind = w[0];
    // Stays false for an unknown kind or a wrong number of words, so such a line is refused rather
    // than skipped.
    bool ok = false;
    if (kind == "option" && w.size() == 3) {
      std::string name, value;
      ok = unescape(w[1], name) && unescape(w[2], value);
      out.options.emplace_back(std::move(name), std::move(value));
    } else if (kind == "save" && w.size() == 3) {
      std::string key;
      int32_t v = 0;
      ok = unescape(w[1], key) && readInt(w[2], v);
      out.startSave.emplace_back(std::move(key), v);
    } else if (kind == "window" && w.size() == 3) {
      ok = readInt(w[1], out.windowWidth) && readInt(w[2], out.windowHeight) && out.windowWidth > 0 &&
           out.windowHeight > 0;
      sawWindow = true;
    } else if (kind == "f") {
      Frame f;
      ok = readFrame(w, f);
      out.frames.push_back(std::move(f));
    } else if (kind == "end" && w.size() == 2) {
      std::string line;
      ok = unescape(w[1], line);
      out.end.push_back(std::move(line));
    }
    if (!ok) {
      // An unknown kind can be arbitrarily long; 16 characters are enough for the message.
      reason = where + "bad " + (kind.empty() ? std::string("line") : std::string(kind).substr(0, 16));
      return false;
    }
  }
  // encode writes the end lines last, so a run without one is treated as incomplete, even though
  // its checksum matched.
  if (!sawWindow || out.end.empty()) {
    reason = "truncated";
    return false;
  }
  return true;
}

}  // namespace sky::replay
