// A damaged sound file (a cut-off download) does not stop the game: the scene loads, the field
// that names the file stays empty, and one warning line names the file and what is wrong. A
// path that names no file at all is still a broken scene.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/scene_object.h"
#include "platform/data/scene_loader.h"
#include "platform/data/type_registry.h"
#include "platform/sound/register_types.h"
#include "platform/sound/sound_source.h"
#include "tests/platform/store/temp_dir.h"

namespace sky {
namespace {

namespace fs = std::filesystem;
const fs::path kSoundDir = fs::path(SKYBUS_SOURCE_DIR) / "assets" / "sound";


// Parent folders come first, since opening a stream does not create them. Binary mode keeps the
// sound bytes as given, and the unnamed stream closes at the end of the statement, so the file is
// complete before a loader opens it.
void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Pastes both strings into the JSON unescaped, so neither may hold a quote or a backslash.
std::string sourceObject(const std::string& name, const std::string& clip) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "SoundSource", "fields": {"clip": ")" +
         clip + R"("}}]})";
}

class DamagedClipScene : public ::testing::Test {
 protected:
  // The registry must know the sound types before a loader is asked to read a scene that names
  // SoundSource.
  DamagedClipScene() { registerSoundTypes(types); }
  // Takes the objects as comma-separated JSON and replaces the scene of an earlier call.
  void writeScene(const std::string& objects) {
    writeFile(dir.path() / "scenes" / "s.json", R"({"objects": [)" + objects + "]}");
  }
  // An index past the end throws here instead of reading beyond the roots.
  SoundSource* sourceOf(const std::vector<std::shared_ptr<SceneObject>>& roots, size_t i) {
    return roots.at(i)->getComponent<SoundSource>();
  }
  test::TempDir dir;
  TypeRegistry types;
};

TEST_F(DamagedClipScene, LoadsWithTheFieldEmptyAndOneWarningPerFile) {
  // The damaged cases start from the real tune, so the first one has a valid beginning and fails
  // only because the rest is gone.
  const std::string music = test::readFile(kSoundDir / "music.ogg");
  const std::vector<std::pair<std::string, std::string>> damaged = {
      {music.substr(0, music.size() / 2), "cut off"},
      {"", "empty file"},
      {"RIFF....WAVEfmt not a tune", "not an Ogg file"},
  };
  // The intact clip is the control: its field must still be filled beside the two that stay empty.
  writeFile(dir.path() / "sound" / "click.wav", test::readFile(kSoundDir / "click.wav"));
  for (const auto& [bytes, want] : damaged) {
    SCOPED_TRACE(want);
    writeFile(dir.path() / "sound" / "music.ogg", bytes);
    // Two objects name the damaged file: it is tried, and reported, once.
    writeScene(sourceObject("Music", "sound/music.ogg") + ", " + sourceObject("Again", "sound/music.ogg") +
               ", " + sourceObject("Click", "sound/click.wav"));
    // A new loader and a new warnings list each round tie the count of one to this round's bytes.
    SceneLoader loader(dir.path(), types);
    std::vector<std::shared_ptr<SceneObject>> roots;
    std::vector<std::string> warnings;
    std::string error;
    ASSERT_TRUE(loader.loadScene("s.json", roots, error, &warnings)) << error;
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(sourceOf(roots, 0)->clip(), nullptr);
    EXPECT_EQ(sourceOf(roots, 1)->clip(), nullptr);
    ASSERT_NE(sourceOf(roots, 2)->clip(), nullptr);
    EXPECT_EQ(sourceOf(roots, 2)->clip()->name(), "click");
    ASSERT_EQ(warnings.size(), 1u);
    const std::string& line = warnings[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The line names Music, the first object to ask for the file, and not Again.
    EXPECT_EQ(line.rfind("scenes/s.json: Music: field clip: asset 'sound/music.ogg' could not be loaded: ", 0), 0u)
        << line;
    EXPECT_NE(line.find((dir.path() / "sound" / "music.ogg").string()), std::string::npos) << line;
    EXPECT_NE(line.find(want), std::string::npos) << line;
    EXPECT_NE(line.find("going on without it"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  }
}

TEST_F(DamagedClipScene, AMissingFileStillFailsTheScene) {
  // Nothing is ever written at this path, and the fixture's folder is new for each test.
  writeScene(sourceObject("Music", "sound/none.ogg"));
  SceneLoader loader(dir.path(), types);
  std::vector<std::shared_ptr<SceneObject>> roots;
  std::vector<std::string> warnings;
  std::string error;
  EXPECT_FALSE(loader.loadScene("s.json", roots, error, &warnings));
  EXPECT_NE(error.find("scenes/s.json: Music: field clip: asset 'sound/none.ogg' could not be loaded"),
            std::string::npos)
      << error;
  // A failed scene reports through the error string alone.
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
}  // namespace sky
