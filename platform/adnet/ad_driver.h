#pragma once
// What the automation driver's "ads" commands do.
#include <string>
#include <string_view>
#include <vector>

namespace sky {

class AdSandbox;

// ads NETWORK FORMAT fill|fail|silent: sets what the next loads of that network and format
// do (keeping the rule's latency and error text). False with a one-line reason otherwise.
bool adsDriverSet(AdSandbox& sandbox, std::string_view network, std::string_view format,
                  std::string_view outcome, std::string& reply);

// ads calls: the calls the networks received since the previous "ads calls", one per line.
std::vector<std::string> adsDriverCalls(AdSandbox& sandbox);

}  // namespace sky
