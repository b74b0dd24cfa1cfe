#pragma once
// The web build's stand-in for libepoxy: the renderer's GL calls are the part of OpenGL 3.3
// core that OpenGL ES 3.0 (WebGL2) has, taken straight from emscripten's GLES 3 headers.
#include <GLES3/gl3.h>

// GLES has only the float form.
inline void glClearDepth(double depth) { glClearDepthf(static_cast<GLfloat>(depth)); }
