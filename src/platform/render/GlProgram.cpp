#include "platform/render/GlProgram.h"

#include <cstdio>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"

namespace isle::render {
namespace {

GLuint Compile(const std::string& name, GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> message(size_t(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, GLsizei(message.size()), nullptr, message.data());
        log::Error("render: " + std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" +
                   name + "' does not compile: " + message.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    name_ = name;
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> message(size_t(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(program, GLsizei(message.size()), nullptr, message.data());
        log::Error("render: program '" + name + "' does not link: " + message.data());
        glDeleteProgram(program);
        return false;
    }
    id_ = program;
    return true;
}

GLint GlProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, location);
    return location;
}

void GlProgram::Set(const char* uniform, const glm::mat4& m) {
    glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, glm::value_ptr(m));
}

bool CheckGlError(const char* where) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return true;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04X", unsigned(error));
    log::Error(std::string("render: GL error ") + code + " in " + where);
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
}

}  // namespace isle::render
