/*
 * Converts field values between JSON and C++ through FieldCodec specialisations picked by the
 * field's type at compile time. Plain values are checked and stored at once, while the codecs
 * brought in from link_codecs.h may queue work on the LoadContext until the object tree exists.
 * Composite codecs lean on simpler ones: enumerations go through the int32_t codec, arrays through
 * the codec of their element, and vectors and colours share the helpers in detail. The reads in
 * this header assign to the field only after their checks pass, so a failed read leaves its old
 * value in place.
 */
#pragma once
// FieldCodec<T>: how a field of type T is read from scene JSON and written back for the
// driver. Each read returns false with a short message ("expected a number") on a wrong value;
// the loader adds the file, the object path and the field name.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/math.h"
#include "platform/data/link_codecs.h"  // references, assets, bindings
#include "platform/data/type_registry.h"

namespace sky {

template <>
struct FieldCodec<bool> {
  static bool read(const Json& j, bool& v, LoadContext&, std::string& err) {
    if (!j.is_boolean()) {
      err = "expected true or false";
      return false;
    }
    v = j.get<bool>();
    return true;
  }
  static Json write(bool v) { return v; }
};

template <>
struct FieldCodec<int32_t> {
  static bool read(const Json& j, int32_t& v, LoadContext&, std::string& err) {
    // A literal such as 3.0 parses as a floating-point number and is refused here, even though its
    // value is whole.
    if (!j.is_number_integer()) {
      err = "expected a whole number";
      return false;
    }
    // Fetched at 64 bits so that 2147483648 is still itself when compared with the limit
    // 2147483647; narrowing before the test would hide the overflow.
    const auto x = j.get<int64_t>();
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
      err = "number out of the 32-bit range";
      return false;
    }
    v = static_cast<int32_t>(x);
    return true;
  }
  static Json write(int32_t v) { return v; }
};

template <>
struct FieldCodec<float> {
  static bool read(const Json& j, float& v, LoadContext&, std::string& err) {
    if (!j.is_number()) {
      err = "expected a number";
      return false;
    }
    const double d = j.get<double>();
    // A number like 1e39 is finite as a double but too large for a float. The bound sits a little
    // below the largest float, about 3.4e38, so the cast that follows stays in range.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38) {
      err = "number out of range";
      return false;
    }
    v = static_cast<float>(d);
    return true;
  }
  // Widening to double is exact, so a value within the accepted range reads back as the same
  // float.
  static Json write(float v) { return static_cast<double>(v); }
};

template <>
struct FieldCodec<std::string> {
  static bool read(const Json& j, std::string& v, LoadContext&, std::string& err) {
    if (!j.is_string()) {
      err = "expected a string";
      return false;
    }
    v = j.get<std::string>();
    return true;
  }
  static Json write(const std::string& v) { return v; }
};

namespace detail {
// Elements are converted as they are checked, so a failure at the third one leaves the first two
// already written to out. Callers therefore pass a scratch array and copy from it only on success.
inline bool readFloats(const Json& j, float* out, size_t n, std::string& err) {
  if (!j.is_array() || j.size() != n) {
    err = "expected an array of " + std::to_string(n) + " numbers";
    return false;
  }
  for (size_t i = 0; i < n; ++i) {
    // Beyond the float range the conversion would be undefined.
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>()) ||
        std::fabs(j[i].get<double>()) > 3.0e38) {
      err = "expected an array of " + std::to_string(n) + " numbers";
      return false;
    }
    out[i] = static_cast<float>(j[i].get<double>());
  }
  return true;
}

// "#rrggbb" or "#rrggbbaa" into 0..1 channels; false on anything but hex digits.
inline bool readHex(const std::string& s, float* out) {
  auto digit = [](char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  // Starts after the '#' and takes two digits per channel: for "#ff8000", i runs through 1, 3 and
  // 5 and gives 1.0, 128/255 (about 0.502) and 0. The caller must have checked the length, 7 or 9,
  // because the index into out is not bounded here.
  for (size_t i = 1; i + 1 < s.size(); i += 2) {
    const int hi = digit(s[i]), lo = digit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[(i - 1) / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return true;
}
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static bool read(const Json& j, Vec2& v, LoadContext&, std::string& err) {
    float f[2];
    if (!detail::readFloats(j, f, 2, err)) return false;
    v = {f[0], f[1]};
    return true;
  }
  static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<Vec3> {
  static bool read(const Json& j, Vec3& v, LoadContext&, std::string& err) {
    float f[3];
    if (!detail::readFloats(j, f, 3, err)) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static Json write(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
  static bool read(const Json& j, Color& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
      const std::string s = j.get<std::string>();
      // Alpha starts at 1, so the seven-character form, which fills only three channels, gives an
      // opaque colour.
      float c[4] = {1, 1, 1, 1};
      if ((s.size() == 7 || s.size() == 9) && s[0] == '#' && detail::readHex(s, c)) {
        v = {c[0], c[1], c[2], c[3]};
        return true;
      }
      err = "expected a colour \"#rrggbb\" or [r, g, b(, a)]";
      return false;
    }
    float f[4] = {1, 1, 1, 1};
    std::string e3, e4;
    // The size test in readFloats lets at most one of these attempts reach the elements. Their own
    // messages are dropped because each would name only one of the accepted lengths.
    if (detail::readFloats(j, f, 3, e3) || detail::readFloats(j, f, 4, e4)) {
      v = {f[0], f[1], f[2], j.size() == 4 ? f[3] : 1.0f};
      return true;
    }
    err = "expected a colour \"#rrggbb\" or [r, g, b(, a)]";
    return false;
  }
  static Json write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

// Enumerations are stored by their number.
template <class E>
  requires std::is_enum_v<E>
struct FieldCodec<E> {
  static bool read(const Json& j, E& v, LoadContext& ctx, std::string& err) {
    // Going through the int32_t codec means that an enumerator's name given as a string is refused
    // with that codec's message.
    int32_t i = 0;
    if (!FieldCodec<int32_t>::read(j, i, ctx, err)) return false;
    v = static_cast<E>(i);
    return true;
  }
  static Json write(E v) { return static_cast<int64_t>(v); }
};

// Nested arrays recurse through this codec and each level puts its index in front, so a bad
// element inside an inner array reads "[1]: [0]: expected a number".
template <class T>
struct FieldCodec<std::vector<T>> {
  // Elements are read into a temporary array, which a late fix-up would outlive.
  static_assert(!kResolvesLate<T>, "only arrays of references resolve late");
  static bool read(const Json& j, std::vector<T>& v, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) {
      err = "expected an array";
      return false;
    }
    std::vector<T> out(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::read(j[i], out[i], ctx, err)) {
        err = detail::indexPrefix(i) + err;
        return false;
      }
    }
    v = std::move(out);
    return true;
  }
  static Json write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const auto& x : v) a.push_back(FieldCodec<T>::write(x));
    return a;
  }
};

}  // namespace sky
