#include "engine/desktop/gl/Shaders.h"

#include <utility>

#include "engine/desktop/gl/Frame.h"

namespace ll::desktop {

ShaderKind ShaderKindFromName(const std::string& name) {
    if (name == "Transparent/Diffuse" || name == "Legacy Shaders/Transparent/Diffuse")
        return ShaderKind::TransparentDiffuse;
    if (name == "Unlit/Texture" || name == "Unlit/Color") return ShaderKind::Unlit;
    if (name == "Unlit/Transparent" || name == "Transparent/Unlit") return ShaderKind::UnlitTransparent;
    if (name == "Particles/Additive") return ShaderKind::ParticleAdditive;
    if (name == "Particles/Alpha Blended") return ShaderKind::ParticleAlpha;
    if (name == "Particles") return ShaderKind::Particle;
    return ShaderKind::Diffuse;
}

bool IsParticleShader(ShaderKind kind) {
    return kind == ShaderKind::ParticleAdditive || kind == ShaderKind::ParticleAlpha || kind == ShaderKind::Particle;
}

bool IsTransparent(ShaderKind kind) {
    return kind == ShaderKind::TransparentDiffuse || kind == ShaderKind::UnlitTransparent || IsParticleShader(kind);
}

namespace {

// Built four ways: with LIT for the lit shaders, without for the unlit ones, whose pixels then carry
// no light to interpolate and multiply (a software rasteriser pays for every varying per pixel);
// with TINT for materials of a colour other than white, without for white ones, whose colour
// would multiply every pixel by one (the same pixels, for about a tenth of a gameplay frame's work).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uMvp;
uniform vec4 uUvTransform;
out vec2 vUv;
#if LIT
uniform mat4 uModel;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vLight;
#endif
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#if LIT
    vec3 n = mat3(uModel) * aNormal;
    float len = length(n);
    float d = len > 0.0 ? max(dot(n / len, -uLightDir), 0.0) : 1.0;
    vLight = uAmbient + uLightColor * d;
#endif
}
)";

const char* kMeshFragment = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
out vec4 fragColor;
#if LIT
in vec3 vLight;
#endif
void main() {
#if TINT
    vec4 c = texture(uTex, vUv) * uColor;
#else
    vec4 c = texture(uTex, vUv);
#endif
#if LIT
    c.rgb *= vLight;
#endif
    fragColor = c;
}
)";

const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMvp;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = uMvp * vec4(aPos, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// uMode 0: overlays and legacy particles (2 x tint x texture), 1: text (tint with the glyph's
// coverage), 2: plain particles (tint x texture).
const char* kSpriteFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uMode;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    if (uMode == 1) fragColor = vec4(vColor.rgb, vColor.a * t.r);
    else if (uMode == 2) fragColor = vColor * t;
    else fragColor = clamp(2.0 * vColor * t, 0.0, 1.0);
}
)";

void Locate(GLuint id, GLint& slot, const char* name) { slot = glGetUniformLocation(id, name); }

}  // namespace

bool ShaderPrograms::Build(std::string* error) {
    for (auto [program, define] : {std::pair{&litMesh, "#define LIT 1\n#define TINT 1\n"},
                                   std::pair{&unlitMesh, "#define LIT 0\n#define TINT 1\n"},
                                   std::pair{&litPlain, "#define LIT 1\n#define TINT 0\n"},
                                   std::pair{&unlitPlain, "#define LIT 0\n#define TINT 0\n"}}) {
        program->id = gl::BuildProgram(define + std::string(kMeshVertex), define + std::string(kMeshFragment), error);
        if (!program->id) return false;
    }
    sprite.id = gl::BuildProgram(kSpriteVertex, kSpriteFragment, error);
    if (!sprite.id) return false;
    for (ShaderProgram* p : {&litMesh, &unlitMesh, &litPlain, &unlitPlain, &sprite}) {
        glUseProgram(p->id);
        Locate(p->id, p->mvp, "uMvp");
        Locate(p->id, p->model, "uModel");
        Locate(p->id, p->color, "uColor");
        Locate(p->id, p->tex, "uTex");
        Locate(p->id, p->uvTransform, "uUvTransform");
        Locate(p->id, p->lightDir, "uLightDir");
        Locate(p->id, p->lightColor, "uLightColor");
        Locate(p->id, p->ambient, "uAmbient");
        Locate(p->id, p->mode, "uMode");
        glUniform1i(p->tex, 0);  // every picture is read from unit 0
    }
    glUseProgram(0);
    return true;
}

void ShaderPrograms::Release() {
    for (ShaderProgram* p : {&litMesh, &unlitMesh, &litPlain, &unlitPlain, &sprite}) {
        glDeleteProgram(p->id);
        p->id = 0;
    }
}

}  // namespace ll::desktop
