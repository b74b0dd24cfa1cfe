#pragma once
// The device the game believes it runs on (--platform): the ads code picks its identifiers by it.
#include <string_view>

namespace sky {

enum class PlatformId { Desktop, Android, IOS, Editor };
const char* platformName(PlatformId p);
bool parsePlatform(std::string_view s, PlatformId& out);

}  // namespace sky
