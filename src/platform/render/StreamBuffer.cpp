/*
 * Keeps a copy of the last upload in memory, so Upload compares first and touches GL only when the
 * size or the bytes differ.
 */
#include "platform/render/StreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace isle::render {

void StreamBuffer::Init(GlState& gl) {
    gl_ = &gl;
    glGenBuffers(1, &id_);
}

StreamBuffer::~StreamBuffer() {
    if (gl_) gl_->DeleteBuffer(id_);
}

void StreamBuffer::Upload(const void* data, size_t bytes) {
    if (bytes == last_.size() && (bytes == 0 || std::memcmp(last_.data(), data, bytes) == 0)) return;
    gl_->BindArrayBuffer(id_);
    if (bytes > capacity_) {
        // Growing discards the old contents, which the write below replaces; from a capacity of
        // 100, 120 bytes give 200 and 300 give 300.
        capacity_ = std::max(bytes, 2 * capacity_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
    const auto* begin = static_cast<const unsigned char*>(data);
    last_.assign(begin, begin + bytes);
}

}  // namespace isle::render
