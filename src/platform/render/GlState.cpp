#include "platform/render/GlState.h"

namespace isle::render {

void GlState::UseProgram(GLuint program) {
    if (program_ == program) return;
    glUseProgram(program);
    program_ = program;
}

void GlState::BindVertexArray(GLuint vao) {
    if (vao_ == vao) return;
    glBindVertexArray(vao);
    vao_ = vao;
}

void GlState::BindArrayBuffer(GLuint buffer) {
    if (arrayBuffer_ == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    arrayBuffer_ = buffer;
}

void GlState::BindFramebuffer(GLuint framebuffer) {
    if (framebuffer_ == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    framebuffer_ = framebuffer;
}

void GlState::BindUniformBuffer(GLuint index, GLuint buffer) {
    if (uniformBuffer_ == buffer) return;
    glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer);
    uniformBuffer_ = buffer;
}

void GlState::BindTexture(int unit, GLuint texture) {
    if (textures_[unit] == texture) return;
    if (activeUnit_ != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        activeUnit_ = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    textures_[unit] = texture;
}

void GlState::Set(GLenum capability, bool on) {
    const int index = capability == GL_BLEND       ? kBlend
                      : capability == GL_CULL_FACE ? kCull
                      : capability == GL_DEPTH_TEST ? kDepthTest
                                                    : kPolygonOffset;
    if (capabilities_[index] == (on ? 1 : 0)) return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    capabilities_[index] = on ? 1 : 0;
}

void GlState::DepthMask(bool write) {
    if (depthMask_ == (write ? 1 : 0)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    depthMask_ = write ? 1 : 0;
}

void GlState::DepthFunc(GLenum func) {
    if (depthFunc_ == func) return;
    glDepthFunc(func);
    depthFunc_ = func;
}

void GlState::BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    if (blend_[0] == srcRgb && blend_[1] == dstRgb && blend_[2] == srcAlpha && blend_[3] == dstAlpha) return;
    glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
    blend_[0] = srcRgb;
    blend_[1] = dstRgb;
    blend_[2] = srcAlpha;
    blend_[3] = dstAlpha;
}

void GlState::Viewport(int width, int height) {
    if (viewport_[0] == width && viewport_[1] == height) return;
    glViewport(0, 0, width, height);
    viewport_[0] = width;
    viewport_[1] = height;
}

void GlState::ClearColour(float r, float g, float b, float a) {
    if (clearColour_[0] == r && clearColour_[1] == g && clearColour_[2] == b && clearColour_[3] == a) return;
    glClearColor(r, g, b, a);
    clearColour_[0] = r;
    clearColour_[1] = g;
    clearColour_[2] = b;
    clearColour_[3] = a;
}

void GlState::DeleteProgram(GLuint program) {
    if (!program) return;
    // A program in use outlives its delete; unbinding it lets it go now.
    if (program_ == program) UseProgram(0);
    glDeleteProgram(program);
}

void GlState::DeleteVertexArray(GLuint vao) {
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    if (vao_ == vao) vao_ = 0;  // GL falls back to no vertex array
}

void GlState::DeleteBuffer(GLuint buffer) {
    if (!buffer) return;
    glDeleteBuffers(1, &buffer);
    if (arrayBuffer_ == buffer) arrayBuffer_ = 0;
}

void GlState::DeleteUniformBuffer(GLuint buffer) {
    if (!buffer) return;
    glDeleteBuffers(1, &buffer);
    if (uniformBuffer_ == buffer) uniformBuffer_ = 0;
}

void GlState::DeleteTexture(GLuint texture) {
    if (!texture) return;
    glDeleteTextures(1, &texture);
    for (GLuint& bound : textures_)
        if (bound == texture) bound = 0;
}

void GlState::DeleteFramebuffer(GLuint framebuffer) {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    if (framebuffer_ == framebuffer) framebuffer_ = 0;
}

}  // namespace isle::render
