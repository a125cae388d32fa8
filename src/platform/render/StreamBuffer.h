#pragma once
// A vertex buffer re-filled every frame (internal to the renderer). Its
// storage is kept and only grows, so a frame's data goes into it with one
// glBufferSubData instead of a glBufferData that hands the driver new
// storage each time; a frame whose data is the last one's sends nothing (in
// a browser each upload is a copy through JavaScript and WebGL).

#include <cstddef>
#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/GlState.h"

namespace isle::render {

class StreamBuffer {
public:
    // `gl` must outlive the buffer.
    void Init(GlState& gl);
    ~StreamBuffer();
    GLuint id() const { return id_; }
    // Puts `bytes` of `data` at the buffer's start, binding it to
    // GL_ARRAY_BUFFER, unless they are there already.
    void Upload(const void* data, size_t bytes);

private:
    GlState* gl_ = nullptr;
    GLuint id_ = 0;
    size_t capacity_ = 0;
    std::vector<unsigned char> last_;  // what the buffer's start holds
};

}  // namespace isle::render
