#pragma once
// A linked GLSL ES 3.00 program and its uniform locations. Needs a current
// GL context for its whole life. Compile or link errors are logged with the
// program's name and the driver's message; the program is then invalid.

#include <string>
#include <unordered_map>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace isle::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    bool Valid() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }

    GLint Location(const char* uniform);
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, glm::vec2 v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, glm::vec3 v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, glm::vec4 v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const glm::mat4& m);

private:
    GLuint id_ = 0;
    std::string name_;
    std::unordered_map<std::string, GLint> locations_;
};

// Logs any pending GL error with `where`; true when there was none.
bool CheckGlError(const char* where);

}  // namespace isle::render
