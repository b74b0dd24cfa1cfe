#include "platform/sound/register_types.h"

#include "platform/data/field_codecs.h"
#include "platform/sound/sound_source.h"

namespace sky {

void registerSoundTypes(TypeRegistry& registry) { registry.add<SoundSource>("SoundSource"); }

}  // namespace sky
