#pragma once
// The web build's stand-in for <epoxy/gl.h>: the renderer keeps to OpenGL ES 3.0, which is what
// WebGL 2 offers, so the ES 3.0 headers serve, and the context is never desktop GL.
#include <GLES3/gl3.h>

inline bool epoxy_is_desktop_gl() { return false; }

// Desktop GL names the renderer passes only when the context is desktop GL (never here).
#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
