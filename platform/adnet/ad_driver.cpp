/*
 * Turns the driver's words into sandbox calls. All three words are checked before the sandbox is
 * touched, so a refused command changes no rule.
 */
#include "platform/adnet/ad_driver.h"

#include "platform/adnet/ad_sandbox.h"

namespace sky {

bool adsDriverSet(AdSandbox& sandbox, std::string_view network, std::string_view format,
                  std::string_view outcome, std::string& reply) {
  if (!adnet::isNetwork(network)) {
    reply = "ads: unknown network (admob, fb, applovin, chartboost, zelvo)";
    return false;
  }
  AdFormat f{};
  if (!parseAdFormat(format, f)) {
    reply = "ads: unknown format (banner, interstitial, rewarded)";
    return false;
  }
  AdOutcome o{};
  if (!parseAdOutcome(outcome, o)) {
    reply = "ads: outcome must be fill, fail or silent";
    return false;
  }
  // This may be the default rule. Storing it back gives the pair an entry of its own, which later
  // loads use instead of the flaky draw.
  AdRule r = sandbox.rule(network, f);
  r.outcome = o;
  sandbox.setRule(network, f, r);
  reply = "ads " + std::string(network) + " " + adFormatName(f) + " " + std::string(outcome);
  return true;
}

std::vector<std::string> adsDriverCalls(AdSandbox& sandbox) {
  std::vector<std::string> out;
  for (const auto& c : sandbox.takeCalls()) out.push_back(c.text());
  return out;
}

}  // namespace sky
