#pragma once
#include <string>
#include <string_view>

namespace sky {
// The lower-case scheme of a URL ("https"), or "" when it has none or it is malformed.
std::string urlScheme(std::string_view url);
// Hands the URL to the desktop's opener with fork/exec and an argument vector: no shell ever
// sees it. Returns false when the opener could not be started.
bool launchBrowser(const std::string& url);
}  // namespace sky
