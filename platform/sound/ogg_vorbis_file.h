#pragma once
// Ogg Vorbis files (the music and the radio tunes): the Ogg pages are checked first (capture
// pattern, sizes, checksums, an end-of-stream page last, so a cut-off download is caught), then
// stb_vorbis decodes the whole stream to 16-bit samples.
#include <cstdint>
#include <span>
#include <string>

#include "platform/sound/wav_file.h"

namespace sky {

// False with a short reason ("not an Ogg file") when the bytes are not a clip we can play.
bool decodeOggVorbis(std::span<const uint8_t> bytes, PcmData& out, std::string& reason);

}  // namespace sky
