/*
 * Builds shader programs and collects GL errors for the current context, desktop GL or OpenGL ES.
 * BuildProgram sends each body through Compile, which prepends the matching header, then links the
 * pair; a failed stage deletes the objects made so far and reports the driver's log through
 * InfoLog.
 */
#include "engine/desktop/gl/Gl.h"

#include <vector>

namespace ll::desktop::gl {

bool IsGles() { return !epoxy_is_desktop_gl(); }

const char* ShaderHeader() { return IsGles() ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n"; }

const char* VersionLine() { return IsGles() ? "#version 300 es" : "#version 330 core"; }

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an absent log reads as an empty string.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (program) glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

// `body` must not bring its own #version line, since GLSL wants that first and the header already
// supplies it. The caller owns the returned shader.
GLuint Compile(GLenum kind, const std::string& body, std::string* error) {
    const std::string source = std::string(ShaderHeader()) + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    if (error)
        *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GLuint BuildProgram(const std::string& vertex, const std::string& fragment, std::string* error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // GL keeps attached shaders alive until the program goes, so deleting them here serves both
    // link outcomes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    if (error) *error = "link: " + InfoLog(program, true);
    glDeleteProgram(program);
    return 0;
}

std::string TakeError() {
    std::string first;
    // Each glGetError call returns and clears one flag, and several may be pending.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (first.empty())
            first = "GL error 0x" + [](unsigned v) {
                static const char* digits = "0123456789abcdef";
                std::string s;
                // Four hex digits, highest first: 0x0502 is shifted by 12, 8, 4 and 0, giving
                // "0502".
                for (int i = 12; i >= 0; i -= 4) s += digits[(v >> i) & 0xF];
                return s;
            }(e);
    }
    return first;
}

}  // namespace ll::desktop::gl
