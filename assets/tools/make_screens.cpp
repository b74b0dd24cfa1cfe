// Writes the four screens between the start-up scene and the level:
//   make_screens [ASSETS_DIR]   (default: the source tree's assets folder)
// The showroom's price list is checked against the display catalogue before anything is
// written, so the two cannot drift apart.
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
  const size_t buses = catalogue["root"]["children"].size();
  if (buses != kPrices.size()) {
    std::fprintf(stderr, "make_screens: %zu prices for the %zu buses of the catalogue\n",
                 kPrices.size(), buses);
    return 1;
  }
  const auto dir = assets / "scenes";
  const bool ok = write(dir / "menu.json", screens::menuScene()) &&
                  write(dir / "levelselection.json", screens::levelSelectionScene()) &&
                  write(dir / "vehicleselection.json", screens::vehicleSelectionScene(kPrices)) &&
                  write(dir / "loading.json", screens::loadingScene());
  return ok ? 0 : 1;
}
