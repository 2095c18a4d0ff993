#pragma once
// The renderer's GLSL programs: the mesh program, built four ways (lit or not, tinted or not), and
// the sprite program that overlays, text and particles share, with their uniforms located.
#include <string>

#include "engine/desktop/gl/Gl.h"

namespace ll::desktop {

// One linked program and where its uniforms are (-1 for those it does not use).
struct ShaderProgram {
    GLuint id = 0;
    GLint mvp = -1, model = -1, color = -1, tex = -1, uvTransform = -1, lightDir = -1, lightColor = -1, ambient = -1,
          mode = -1;
};

struct ShaderPrograms {
    ShaderProgram litMesh, unlitMesh, litPlain, unlitPlain, sprite;

    // Compiles and links them all in the current context; false with `error` set when one fails.
    bool Build(std::string* error);
    void Release();
    // The mesh program for a lit or unlit material, of a colour other than white or white.
    const ShaderProgram& ForMesh(bool lit, bool tinted) const {
        return lit ? (tinted ? litMesh : litPlain) : (tinted ? unlitMesh : unlitPlain);
    }
};

}  // namespace ll::desktop
