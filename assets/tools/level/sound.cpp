// The scene's sound player: the radio on one source, every other sound on the other. A clip
// file that is not in the assets yet is left out (and reported) rather than breaking the load.
#include <filesystem>
#include <string>

#include "layout.h"

namespace level {

namespace {
bool present(const std::string& assetsDir, const std::string& clip, std::vector<std::string>& missing) {
  if (std::filesystem::exists(std::filesystem::path(assetsDir) / clip)) return true;
  missing.push_back(clip);
  return false;
}
}  // namespace

J soundManager(const std::string& assetsDir, std::vector<std::string>& missing) {
  J sm = object(paths::kSound);
  J f{{"source1", paths::kSound + "/Radio"}, {"source2", paths::kSound + "/Effects"}};
  const char* clips[][2] = {{"buttonclick", "sound/click.wav"},   {"HornSoundclip", "sound/horn.wav"},
                            {"hurrahSound", "sound/cheer.wav"},  {"signalClip", "sound/tick.wav"},
                            {"crashclip", "sound/crash.wav"}};
  for (const auto& c : clips) {
    if (present(assetsDir, c[1], missing)) f[c[0]] = c[1];
  }
  J radio = J::array();
  for (const char* r : {"sound/radio1.ogg", "sound/radio2.ogg", "sound/radio3.ogg"}) {
    if (present(assetsDir, r, missing)) radio.push_back(r);
  }
  f["radiosounds"] = std::move(radio);
  add(sm, component("SoundManager", std::move(f)));
  J radioSource = object("Radio");
  add(radioSource, component("SoundSource", {{"volume", 0.6}, {"loop", false}}));
  child(sm, std::move(radioSource));
  J effects = object("Effects");
  add(effects, component("SoundSource", {{"volume", 1.0}}));
  child(sm, std::move(effects));
  return sm;
}

}  // namespace level
