// Debian links stb_truetype as a library; the web build compiles the same header's code here.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
