// Writes the four screens between the start-up scene and the level, and the menu's view of the
// city (templates/city_view.json, the level's ground, streets, buildings and dressing as looks only):
//   make_screens [ASSETS_DIR]   (default: the source tree's assets folder)
// Run it after make_level, whose city it copies.
// The showroom's price list is checked against the display catalogue before anything is
// written, so the two cannot drift apart.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screens/screens.h"

namespace {

// Bus 0 is free; level 1 pays 1500 and levels 2 and 3 pay 3000 each, so the first new bus is
// within reach after two levels and the rest follow every few levels.
const std::vector<int32_t> kPrices{0, 4000, 9000, 15000, 22000, 30000};

double coord(const screens::J& o, const char* key, size_t i) {
  const auto it = o.find(key);
  return it != o.end() && it->is_array() && it->size() > i && (*it)[i].is_number()
             ? (*it)[i].get<double>()
             : 0.0;
}
const screens::J* childNamed(const screens::J& o, const std::string& name) {
  if (!o.contains("children")) return nullptr;
  for (const auto& c : o["children"]) {
    if (c.value("name", std::string()) == name) return &c;
  }
  return nullptr;
}
double lookSize(const screens::J& o, size_t i) {
  if (!o.contains("components")) return 0.0;
  for (const auto& c : o["components"]) {
    if (c.value("type", std::string()) == "MeshLook" && c.contains("fields")) {
      return coord(c["fields"], "size", i);
    }
  }
  return 0.0;
}

// The lowest point of a bus in its own frame: the bottom of its lowest tyre (the tyres are
// cylinders turned on their side, so their radius is half their first size), else of its body.
bool lowestPoint(const screens::J& bus, double& lowest) {
  bool found = false;
  if (const auto* wheels = childNamed(bus, "Wheels"); wheels != nullptr) {
    for (const auto& w : (*wheels)["children"]) {
      const auto* tyre = childNamed(w, "Tyre");
      if (tyre == nullptr) continue;
      const double bottom = coord(w, "position", 1) + coord(*tyre, "position", 1) -
                            lookSize(*tyre, 0) / 2;
      lowest = found ? std::min(lowest, bottom) : bottom;
      found = true;
    }
  }
  if (!found) {
    if (const auto* body = childNamed(bus, "Body"); body != nullptr) {
      lowest = coord(*body, "position", 1) - lookSize(*body, 1) / 2;
      found = true;
    }
  }
  return found;
}

// An object tree as looks only: no colliders or bodies (the menu's city is never touched) and no
// tags (no game script finds a building there).
screens::J looksOnly(const screens::J& o) {
  screens::J out = screens::J::object();
  for (const auto& [key, value] : o.items()) {
    if (key == "tag") continue;
    if (key == "components") {
      screens::J kept = screens::J::array();
      for (const auto& c : value) {
        const std::string type = c.value("type", std::string());
        if (type.find("Collider") == std::string::npos && type != "RigidBody") kept.push_back(c);
      }
      if (!kept.empty()) out[key] = std::move(kept);
    } else if (key == "children") {
      screens::J kids = screens::J::array();
      for (const auto& c : value) kids.push_back(looksOnly(c));
      out[key] = std::move(kids);
    } else {
      out[key] = value;
    }
  }
  return out;
}

bool write(const std::filesystem::path& file, const screens::J& j) {
  std::ofstream out(file, std::ios::binary);
  out << j.dump(1) << '\n';
  if (!out) {
    std::fprintf(stderr, "make_screens: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path assets = argc > 1 ? argv[1] : SKYBUS_ASSETS_DIR;
  std::ifstream catalogueFile(assets / "templates" / "buses_display.json");
  const auto catalogue = screens::J::parse(catalogueFile, nullptr, false);
  if (catalogue.is_discarded() || !catalogue["root"].contains("children")) {
    std::fprintf(stderr, "make_screens: cannot read templates/buses_display.json\n");
    return 1;
  }
  const size_t count = catalogue["root"]["children"].size();
  if (count != kPrices.size()) {
    std::fprintf(stderr, "make_screens: %zu prices for the %zu buses of the catalogue\n",
                 kPrices.size(), count);
    return 1;
  }
  std::vector<screens::ShowroomBus> buses;
  for (size_t i = 0; i < count; ++i) {
    const auto& entry = catalogue["root"]["children"][i];
    const std::string name = entry.value("template", std::string());
    std::ifstream busFile(assets / "templates" / (name + ".json"));
    const auto bus = screens::J::parse(busFile, nullptr, false);
    double lowest = 0;
    if (bus.is_discarded() || !lowestPoint(bus["root"], lowest)) {
      std::fprintf(stderr, "make_screens: templates/%s.json has no wheels or body to stand on\n",
                   name.c_str());
      return 1;
    }
    buses.push_back({bus["root"].value("name", name), kPrices[i], -lowest});
  }
  std::ifstream levelFile(assets / "scenes" / "level.json");
  const auto level = screens::J::parse(levelFile, nullptr, false);
  screens::J city = screens::J::object({{"name", screens::kCityView}});
  for (const char* part : {"Ground", "Streets", "City", "CityDressing"}) {
    const screens::J* found = nullptr;
    if (!level.is_discarded() && level.contains("objects") && level["objects"].is_array()) {
      for (const auto& o : level["objects"]) {
        if (o.value("name", std::string()) == part) found = &o;
      }
    }
    if (found == nullptr) {
      std::fprintf(stderr, "make_screens: scenes/level.json has no %s for the menu's view (run make_level first)\n", part);
      return 1;
    }
    city["children"].push_back(looksOnly(*found));
  }
  const auto dir = assets / "scenes";
  const bool ok = write(assets / "templates" / "city_view.json", screens::J{{"root", std::move(city)}}) &&
                  write(dir / "menu.json", screens::menuScene()) &&
                  write(dir / "levelselection.json", screens::levelSelectionScene()) &&
                  write(dir / "vehicleselection.json", screens::vehicleSelectionScene(buses)) &&
                  write(dir / "loading.json", screens::loadingScene());
  return ok ? 0 : 1;
}
