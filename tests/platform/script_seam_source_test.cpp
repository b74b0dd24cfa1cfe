// The scripts keep to their seam: no script in game/ or ads/ names the engine or includes its
// header, and only the sources that read scene data reach JSON, through any chain of the
// project's own includes (the system headers they name are the compiler's to follow, and
// hold no JSON).
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/platform/store/temp_dir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = SKYBUS_SOURCE_DIR;

std::vector<fs::path> scriptFiles(bool sourcesOnly) {
  std::vector<fs::path> out;
  for (const char* dir : {"game", "ads"}) {
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
      const auto ext = e.path().extension();
      if (ext == ".cpp" || (!sourcesOnly && ext == ".h")) out.push_back(e.path());
    }
  }
  return out;
}

// Whether `file`, or a project header it includes at any depth, includes a header whose name
// holds `wanted`.
bool reaches(const fs::path& file, std::string_view wanted, std::set<fs::path>& seen) {
  if (!seen.insert(file).second) return false;
  std::istringstream text(sky::test::readFile(file));
  for (std::string line; std::getline(text, line);) {
    const size_t at = line.find("#include");
    if (at == std::string::npos) continue;
    const size_t open = line.find_first_of("<\"", at);
    const size_t close = open == std::string::npos ? open : line.find_first_of(">\"", open + 1);
    if (close == std::string::npos) continue;
    const std::string name = line.substr(open + 1, close - open - 1);
    if (name.find(wanted) != std::string::npos) return true;
    const fs::path own = kRoot / name;
    if (line[open] == '"' && fs::exists(own) && reaches(own, wanted, seen)) return true;
  }
  return false;
}

}  // namespace

TEST(ScriptSeam, NoScriptNamesTheEngine) {
  const auto files = scriptFiles(false);
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    const std::string text = sky::test::readFile(f);
    for (const char* word : {"service<", "Engine&", "engine()", "Engine::current"}) {
      EXPECT_EQ(text.find(word), std::string::npos) << f << " names " << word;
    }
    // Nor through a header: the services' headers bring in EngineService alone.
    std::set<fs::path> seen;
    EXPECT_FALSE(reaches(f, "platform/core/engine.h", seen)) << f << " includes the engine's header";
  }
}

TEST(ScriptSeam, OnlyTheSourcesThatReadSceneDataCompileJson) {
  // Each folder's registration describes its fields; the bus chooser reads its price list.
  auto readsSceneData = [](const fs::path& f) {
    return f.filename() == "register_types.cpp" || f.filename() == "vehicle_selection.cpp";
  };
  for (const fs::path& f : scriptFiles(true)) {
    std::set<fs::path> seen;
    const bool json = reaches(f, "nlohmann", seen);
    if (readsSceneData(f)) {
      // The walk finds JSON where it is, so a clean source is no accident of the walk.
      EXPECT_TRUE(json) << f << " reads scene data, so the walk should reach JSON from it";
    } else {
      EXPECT_FALSE(json) << f << " compiles JSON";
    }
  }
}
