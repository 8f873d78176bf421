/*
 * Compiles a vertex and a fragment shader, links them with fixed attribute slots, and on failure
 * returns the driver's log as text. Build must succeed before Use or Uniform can serve.
 */
#include "backends/gles2/GlProgram.h"

#include <GLES2/gl2.h>

#include <vector>

namespace twintilt {

namespace {

std::string Log(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zero byte is kept, so the text is a valid empty string when the driver has no
    // log.
    std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return text.data();
}

GLuint Compile(GLenum type, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = Log(shader, false);
        glDeleteShader(shader);
        // GL gives no shader the name 0, so it can stand for failure.
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    std::string log;
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, log);
    // Skipped once the vertex shader has failed, so `log` keeps that first error.
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        error = std::string("shader \"") + name + "\" does not compile: " + log;
        return false;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at the next link, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPosition, "aPosition");
    glBindAttribLocation(program, kUv, "aUv");
    glBindAttribLocation(program, kColor, "aColor");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log must be read before the program is deleted. Setting `program` to 0 afterwards
        // keeps the destructor from deleting that name again.
        error = std::string("shader \"") + name + "\" does not link: " + Log(program, true);
        glDeleteProgram(program);
        program = 0;
        return false;
    }
    return true;
}

void GlProgram::Use() const { glUseProgram(program); }

int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(program, name); }

}  // namespace twintilt
