/*
 * Compiles and links shader pairs in two steps and filters uniform writes through a copy of the
 * values last set. Start leaves its program and shaders in the pending handles; Finish reads the
 * link status and either moves the program to id_ or deletes it, so id_ is nonzero only for a
 * linked program. Each setter finds the uniform's entry, asks Changed whether the value is new and
 * only then calls GL. The program must be in use when a setter runs, because glUniform calls write
 * to the current program while the record is kept here.
 */
#include "platform/render/GlProgram.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Log.h"
#include "platform/render/FrameUniforms.h"

namespace isle::render {
namespace {

// Returns the shader without reading its status, which would wait for the driver; a failure shows
// up later as a failed link in Finish.
GLuint Compile(GLenum type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

// Logs the shader's compile error, if it has one; true when it compiled.
bool Compiled(const std::string& name, GLenum type, GLuint shader) {
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte, so an empty log still gives a terminated string to append to the
    // message.
    std::vector<char> message(size_t(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(message.size()), nullptr, message.data());
    log::Error("render: " + std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + name +
               "' does not compile: " + message.data());
    return false;
}

}  // namespace

GlProgram::~GlProgram() {
    // The two shaders are owned here only between Start and Finish; afterwards Finish has already
    // deleted them.
    if (pending_) {
        glDeleteShader(vertex_);
        glDeleteShader(fragment_);
        glDeleteProgram(pending_);
    }
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    Start(name, vertexSource, fragmentSource);
    return Finish();
}

// May be called again on a used object: an unfinished build and a finished program are both
// dropped first, and the object stays invalid until Finish succeeds.
void GlProgram::Start(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource) {
    if (pending_) {
        glDeleteShader(vertex_);
        glDeleteShader(fragment_);
        glDeleteProgram(pending_);
    }
    if (id_) glDeleteProgram(id_);
    id_ = 0;
    name_ = name;
    // Locations and values belong to the old program. Kept, they could send a value to the wrong
    // uniform, or skip one that the new program still holds at its default.
    uniforms_.clear();
    vertex_ = Compile(GL_VERTEX_SHADER, vertexSource);
    fragment_ = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    pending_ = glCreateProgram();
    glAttachShader(pending_, vertex_);
    glAttachShader(pending_, fragment_);
    glLinkProgram(pending_);
}

bool GlProgram::Finish() {
    if (!pending_) return Valid();
    const GLuint program = pending_, vs = vertex_, fs = fragment_;
    // Cleared before the outcome is known, so a second Finish takes the early return above and the
    // destructor does not delete these handles again.
    pending_ = vertex_ = fragment_ = 0;
    // Only the link status is asked for: each status query waits for the
    // driver (in a browser, a round trip to the GPU process), and a program
    // whose shaders failed does not link either, so the compile logs are read
    // only then. The happy path costs one wait a program instead of three.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        // Both shaders' errors, then the linker's only when they compiled.
        const bool vertexOk = Compiled(name_, GL_VERTEX_SHADER, vs);
        const bool fragmentOk = Compiled(name_, GL_FRAGMENT_SHADER, fs);
        if (vertexOk && fragmentOk) {
            GLint length = 0;
            glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
            std::vector<char> message(size_t(length > 1 ? length : 1), '\0');
            glGetProgramInfoLog(program, GLsizei(message.size()), nullptr, message.data());
            log::Error("render: program '" + name_ + "' does not link: " + message.data());
        }
        glDeleteShader(vs);
        glDeleteShader(fs);
        glDeleteProgram(program);
        return false;
    }
    // The shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // The per-frame block comes from one buffer for every program.
    const GLuint block = glGetUniformBlockIndex(program, FrameUniforms::kBlockName);
    // A program that does not use the frame block has no index for it and keeps its bindings as
    // they are.
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(program, block, FrameUniforms::kBinding);
    id_ = program;
    return true;
}

// A name the program lacks is stored too, with location -1, so GL is asked for it only once. The
// reference holds until the next Find that adds an entry, which may move the vector's storage.
GlProgram::Uniform& GlProgram::Find(const char* uniform) {
    for (Uniform& u : uniforms_)
        if (u.name == uniform) return u;
    Uniform& u = uniforms_.emplace_back();
    u.name = uniform;
    u.location = glGetUniformLocation(id_, uniform);
    return u;
}

bool GlProgram::Changed(Uniform& u, const void* data, int words) {
    if (u.location < 0) return false;
    const size_t bytes = size_t(words) * sizeof(float);
    // The size test covers the first set, when the record is empty, and arrays whose length
    // changes: two vec4s after four are 8 words against 16, so they are sent even if the first 8
    // match. The comparison is by bits, so 0.0 and -0.0 count as different.
    if (u.value.size() == size_t(words) && std::memcmp(u.value.data(), data, bytes) == 0) return false;
    u.value.resize(size_t(words));
    std::memcpy(u.value.data(), data, bytes);
    return true;
}

void GlProgram::Set(const char* uniform, int v) {
    // The record stores ints in float slots by copying their bits, which needs both types to be
    // the same size.
    static_assert(sizeof(int) == sizeof(float));
    Uniform& u = Find(uniform);
    if (Changed(u, &v, 1)) glUniform1i(u.location, v);
}

void GlProgram::Set(const char* uniform, float v) {
    Uniform& u = Find(uniform);
    if (Changed(u, &v, 1)) glUniform1f(u.location, v);
}

void GlProgram::Set(const char* uniform, glm::vec2 v) {
    Uniform& u = Find(uniform);
    if (Changed(u, glm::value_ptr(v), 2)) glUniform2f(u.location, v.x, v.y);
}

void GlProgram::Set(const char* uniform, glm::vec3 v) {
    Uniform& u = Find(uniform);
    if (Changed(u, glm::value_ptr(v), 3)) glUniform3f(u.location, v.x, v.y, v.z);
}

void GlProgram::Set(const char* uniform, glm::vec4 v) {
    Uniform& u = Find(uniform);
    if (Changed(u, glm::value_ptr(v), 4)) glUniform4f(u.location, v.x, v.y, v.z, v.w);
}

void GlProgram::Set(const char* uniform, const glm::mat4& m) {
    Uniform& u = Find(uniform);
    if (Changed(u, glm::value_ptr(m), 16)) glUniformMatrix4fv(u.location, 1, GL_FALSE, glm::value_ptr(m));
}

void GlProgram::SetArray(const char* uniform, const glm::vec4* values, int count) {
    Uniform& u = Find(uniform);
    // The count is tested first, so an empty array never has its first element read and leaves the
    // earlier values in place.
    if (count > 0 && Changed(u, glm::value_ptr(values[0]), 4 * count)) glUniform4fv(u.location, count, glm::value_ptr(values[0]));
}

void GlProgram::SetArray(const char* uniform, const glm::vec3* values, int count) {
    Uniform& u = Find(uniform);
    if (count > 0 && Changed(u, glm::value_ptr(values[0]), 3 * count)) glUniform3fv(u.location, count, glm::value_ptr(values[0]));
}

void GlProgram::SetArray(const char* uniform, const int* values, int count) {
    Uniform& u = Find(uniform);
    if (count > 0 && Changed(u, values, count)) glUniform1iv(u.location, count, values);
}

bool CheckGlError(const char* where) {
    GLenum error = glGetError();
    if (error == GL_NO_ERROR) return true;
    char code[16];
    // Four hex digits at least, as the GL headers write them: 1282 becomes 0x0502.
    std::snprintf(code, sizeof code, "0x%04X", unsigned(error));
    log::Error(std::string("render: GL error ") + code + " in " + where);
    // GL can hold several error flags at once. Draining them keeps leftovers from being blamed on
    // the next place that checks; only the first is logged.
    while (glGetError() != GL_NO_ERROR) {
    }
    return false;
}

}  // namespace isle::render
