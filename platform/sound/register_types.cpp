#include "platform/sound/register_types.h"

#include "platform/data/asset_loaders.h"
#include "platform/data/field_codecs.h"
#include "platform/sound/sound_clip.h"
#include "platform/sound/sound_source.h"

namespace sky {

void registerSoundTypes(TypeRegistry& registry) {
  registry.add<SoundSource>("SoundSource");
  // Scene fields name clips by their path in the assets folder.
  AssetLoaders::add<SoundClip>([](const std::filesystem::path& file, std::string& err) {
    return loadSoundClip(file, err);
  });
}

}  // namespace sky
