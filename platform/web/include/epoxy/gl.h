// The web build draws with WebGL 2: the OpenGL ES 3.0 entry points emscripten provides stand in
// for libepoxy's loader.
#pragma once

#include <GLES3/gl3.h>
