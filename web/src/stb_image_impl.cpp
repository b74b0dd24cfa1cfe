// Debian links stb_image and stb_image_write as a library; the web build compiles the same
// headers' code here, for PNGs only (the reader checks the signature before stb sees a file).
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
