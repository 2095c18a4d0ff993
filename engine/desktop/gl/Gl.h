#pragma once
// One include for GL in the desktop renderer. Functions come from libepoxy.
// The renderer keeps to what OpenGL ES 3.0 also offers: VAOs, VBOs, R8/RGBA8 textures, GLSL ES 3.00
// style shaders (no fixed function, no geometry shaders, no glMapBuffer, no polygon modes), so the
// same code runs on phones with only the version line changed.
#include <epoxy/gl.h>

#include <string>

namespace ll::desktop::gl {

// Whether the current context is OpenGL ES (phones, or a desktop asked for ES 3.0).
bool IsGles();
// First lines of every shader: "#version 330 core" on desktop GL, "#version 300 es" (with a
// default float precision) on OpenGL ES.
const char* ShaderHeader();
// The bare version line, for code that adds its own precision statements.
const char* VersionLine();

// Compiles and links a vertex + fragment program. On failure returns 0 and fills `error`.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string* error);

// The first pending GL error as text ("" when none); clears every pending error.
std::string TakeError();

}  // namespace ll::desktop::gl
