#pragma once
// A linked GLSL ES 3.00 program and its uniform locations. Needs a current
// GL context for its whole life. Compile or link errors are logged with the
// program's name and the driver's message; the program is then invalid.
//
// Building is two steps, Start and Finish, so that a renderer can hand every
// program to the driver before it waits for any: in a browser the shaders
// compile in the GPU process while the page goes on building its scene, and
// only the status query waits. Build does both at once.
//
// A program keeps its uniforms' values between uses, so Set passes a value to
// GL only when it differs from the one last set: in a browser every GL call
// goes through JavaScript and WebGL's checks, and most uniforms (the light,
// the fog, the projection) stay the same from one frame to the next. Values
// set with glUniform* directly (arrays) bypass this record; do not mix the two
// ways for one uniform.

#include <string>
#include <vector>

#include <GLES3/gl3.h>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/render/GlState.h"

namespace isle::render {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // Compiles and links without asking how it went.
    void Start(const std::string& name, const std::string& vertexSource, const std::string& fragmentSource);
    // Waits for the link that Start began and logs what failed; true when the
    // program is usable. Later calls return the same answer at once.
    bool Finish();
    bool Valid() const { return id_ != 0; }
    void Use(GlState& gl) const { gl.UseProgram(id_); }

    GLint Location(const char* uniform) { return Find(uniform).location; }
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, glm::vec2 v);
    void Set(const char* uniform, glm::vec3 v);
    void Set(const char* uniform, glm::vec4 v);
    void Set(const char* uniform, const glm::mat4& m);
    // A uniform array from its first element: `count` vec4s, vec3s or ints.
    void SetArray(const char* uniform, const glm::vec4* values, int count);
    void SetArray(const char* uniform, const glm::vec3* values, int count);
    void SetArray(const char* uniform, const int* values, int count);

private:
    struct Uniform {
        std::string name;
        GLint location = -1;
        std::vector<float> value;  // the last value set, as floats (ints by their bits); empty before the first
    };
    // The uniform's entry, looked up in GL on its first use. A program has a
    // handful of uniforms: a linear search beats hashing a new string each call.
    Uniform& Find(const char* uniform);
    // True when `words` floats (or ints' bits) at `data` differ from the
    // uniform's last value, which they then replace; false for a uniform the
    // program does not have.
    bool Changed(Uniform& u, const void* data, int words);

    GLuint id_ = 0;
    // What Start made, until Finish asks for the link status.
    GLuint pending_ = 0, vertex_ = 0, fragment_ = 0;
    std::string name_;
    std::vector<Uniform> uniforms_;
};

// Logs any pending GL error with `where`; true when there was none.
bool CheckGlError(const char* where);

}  // namespace isle::render
