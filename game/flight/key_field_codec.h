#pragma once
// Key fields in scene data: a key name ("Space", "W", "RightShift"), or its number. A number
// outside the key list is refused, since a scan would otherwise index past the key states.
#include <string>

#include "platform/data/field_codecs.h"
#include "platform/input/input.h"

namespace sky {

template <>
struct FieldCodec<Key> {
  static bool read(const Json& j, Key& v, LoadContext&, std::string& err) {
    if (j.is_string()) {
      if (parseKey(j.get<std::string>(), v)) return true;
      err = "unknown key '" + j.get<std::string>() + "'";
      return false;
    }
    if (j.is_number_integer()) {
      const auto i = j.get<int64_t>();
      if (i >= 0 && i < static_cast<int64_t>(Key::Count)) {
        v = static_cast<Key>(i);
        return true;
      }
    }
    err = "expected a key name";
    return false;
  }
  static Json write(Key k) { return keyName(k); }
};

}  // namespace sky
