#include "platform/sound/register_types.h"

#include "platform/data/asset_loaders.h"
#include "platform/data/field_codecs.h"
#include "platform/sound/sound_clip.h"
#include "platform/sound/sound_source.h"

namespace sky {

void registerSoundTypes(TypeRegistry& registry) {
  registry.add<SoundSource>("SoundSource");
  // Scene fields name clips by their path in the assets folder. A damaged clip (a cut-off
  // download) leaves its field empty with one warning: the game plays on without that sound.
  AssetLoaders::add<SoundClip>(
      [](const std::filesystem::path& file, std::string& err) { return loadSoundClip(file, err); },
      IfDamaged::goOnWithout);
}

}  // namespace sky
