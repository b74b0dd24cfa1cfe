#pragma once
// The progress a save holds, as the fault tests compare it: the level unlocked and the money
// earned (the cash plus the prices of the buses owned, so a purchase does not lower it).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/data/json_file.h"
#include "platform/store/preference_store.h"

namespace sky::test {

struct SavedProgress {
  int unlocked = 0;
  int64_t earned = 0;
};

// The bus prices of the showroom's scene data, bus 0 first; empty when they cannot be read.
inline std::vector<int64_t> busPrices(const std::filesystem::path& assets) {
  nlohmann::json scene;
  std::string error;
  if (readJsonFile(assets / "scenes" / "vehicleselection.json", "vehicleselection.json", scene, error) !=
      JsonFileStatus::Ok)
    return {};
  std::vector<int64_t> prices;
  // The one vehicleSelection component, wherever it sits in the tree.
  auto search = [&](const nlohmann::json& node, auto& self) -> void {
    if (!prices.empty()) return;
    if (node.is_object()) {
      if (node.value("type", "") == "vehicleSelection" && node.contains("fields") &&
          node["fields"].contains("vehicleprices")) {
        for (const auto& p : node["fields"]["vehicleprices"]) prices.push_back(p.get<int64_t>());
        return;
      }
      for (const auto& [k, v] : node.items()) self(v, self);
    } else if (node.is_array()) {
      for (const auto& v : node) self(v, self);
    }
  };
  search(scene, search);
  return prices;
}

inline int64_t priceOf(const std::vector<int64_t>& prices, int bus) {
  return bus >= 0 && static_cast<size_t>(bus) < prices.size() ? prices[static_cast<size_t>(bus)] : 0;
}

inline SavedProgress progressOf(const PreferenceStore& store, const std::vector<int64_t>& prices) {
  SavedProgress p;
  p.unlocked = store.getInt("unlocklevelno");
  p.earned = store.getInt("cash");
  for (size_t bus = 1; bus < prices.size(); ++bus) {
    if (store.getInt("vehicle" + std::to_string(bus) + "lock") == 1) p.earned += prices[bus];
  }
  return p;
}

// The last whole line "autopilot: saved: unlocklevelno U, cash C, buses owned 0 1 ..." in
// what the autopilot printed (a line cut by a kill does not count).
inline std::optional<SavedProgress> lastSavedLine(const std::string& out, const std::vector<int64_t>& prices) {
  std::optional<SavedProgress> last;
  size_t begin = 0;
  for (size_t end; (end = out.find('\n', begin)) != std::string::npos; begin = end + 1) {
    const std::string line = out.substr(begin, end - begin);
    int unlocked = 0;
    long long cash = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "autopilot: saved: unlocklevelno %d, cash %lld, buses owned %n", &unlocked,
                    &cash, &used) != 2 ||
        used == 0)
      continue;
    SavedProgress p{unlocked, cash};
    std::istringstream owned(line.substr(static_cast<size_t>(used)));
    for (int bus; owned >> bus;) p.earned += bus > 0 ? priceOf(prices, bus) : 0;
    last = p;
  }
  return last;
}

inline size_t countLines(const std::string& out, const std::string& prefix) {
  size_t n = 0;
  std::istringstream s(out);
  for (std::string l; std::getline(s, l);) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

}  // namespace sky::test
