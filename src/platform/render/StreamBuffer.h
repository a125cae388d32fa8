#pragma once
// A vertex buffer re-filled every frame (internal to the renderer). Its
// storage is kept and only grows, so a frame's data goes into it with one
// glBufferSubData instead of a glBufferData that hands the driver new
// storage each time.

#include <cstddef>

#include <GLES3/gl3.h>

#include "platform/render/GlState.h"

namespace isle::render {

class StreamBuffer {
public:
    // `gl` must outlive the buffer.
    void Init(GlState& gl);
    ~StreamBuffer();
    GLuint id() const { return id_; }
    // Binds the buffer to GL_ARRAY_BUFFER and puts `bytes` of `data` at its start.
    void Upload(const void* data, size_t bytes);

private:
    GlState* gl_ = nullptr;
    GLuint id_ = 0;
    size_t capacity_ = 0;
};

}  // namespace isle::render
