#pragma once
// The one place the renderer includes OpenGL: GL ES 2.0 on the desktop (Mesa's libGLESv2, which also
// serves a desktop GL 2.1 context through the same entry points) and WebGL 1 under Emscripten.
// Only GL ES 2.0 calls and GLSL ES 1.00 shaders are used, so one code path runs everywhere.

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
