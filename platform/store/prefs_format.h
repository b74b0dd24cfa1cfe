#pragma once
// The on-disk form of the preference store:
//
//   skybus-prefs 1 <count> <crc32 of the body, 8 hex digits>\n
//   key=value\n            (sorted by key; one line per key)
//
// Keys are written with every byte outside the printable ASCII range, and '=' and '%', as
// %XX, so any key survives a round trip and no key can forge a line. The count and the
// checksum catch a torn or edited file.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace sky::prefs {

using Values = std::map<std::string, int32_t, std::less<>>;

uint32_t crc32(std::string_view bytes);
std::string encode(const Values& values);
// False with a short reason ("checksum mismatch") when the text is not a valid store. A key
// whose value is a whole number beyond 32 bits is left out of `out` and named in `outOfRange`
// (when given) as the file spells it, so the name fits on one line: the rest is still good.
bool decode(std::string_view text, Values& out, std::string& reason,
            std::vector<std::string>* outOfRange = nullptr);

}  // namespace sky::prefs
