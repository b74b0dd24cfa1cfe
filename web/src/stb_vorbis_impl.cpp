// Debian links stb_vorbis as part of libstb; the web build compiles the same header's code
// here. The game decodes tunes from memory only, so the file functions stay out.
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
