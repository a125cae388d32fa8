/*
 * Shadows the GL context's bindings and switches in known_, so that a call asking for what is
 * already set never reaches GL. This works only while changes to the tracked state go through this
 * object. When several GlStates share a context, Claim must come before an object's other calls,
 * as it drops the record if another one claimed the context in between. Deletes go through here as
 * well, because GL unbinds a deleted object by itself and the record has to follow.
 */
#include "platform/render/GlState.h"

namespace isle::render {
namespace {

// The GlState that last claimed the context; 0 before any. Serials are never
// reused, so a renderer made where a deleted one lived is not taken for it.
unsigned lastClaimed = 0;
// Counted up before use, so the first GlState gets 1 and none matches the 0 that lastClaimed
// starts with.
unsigned serials = 0;

}  // namespace

GlState::GlState() : serial_(++serials) {}

// Costs one comparison when this object claimed last, so it can be called freely; otherwise the
// next calls send their state to GL again.
void GlState::Claim() {
    if (lastClaimed == serial_) return;
    Forget();
    lastClaimed = serial_;
}

void GlState::UseProgram(GLuint program) {
    if (known_.program == program) return;
    glUseProgram(program);
    known_.program = program;
}

void GlState::BindVertexArray(GLuint vao) {
    if (known_.vao == vao) return;
    glBindVertexArray(vao);
    known_.vao = vao;
}

// Kept apart from the vertex array, since GL's array buffer binding is not part of vertex array
// state and survives a switch of it.
void GlState::BindArrayBuffer(GLuint buffer) {
    if (known_.arrayBuffer == buffer) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    known_.arrayBuffer = buffer;
}

void GlState::BindFramebuffer(GLuint framebuffer) {
    if (known_.framebuffer == framebuffer) return;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    known_.framebuffer = framebuffer;
}

void GlState::BindUniformBuffer(GLuint index, GLuint buffer) {
    if (known_.uniformBuffer == buffer) return;
    glBindBufferBase(GL_UNIFORM_BUFFER, index, buffer);
    known_.uniformBuffer = buffer;
}

// Each unit has its own record, and `unit` must be a valid index into it. When the texture is
// already there, the active unit is left alone, which is enough for drawing.
void GlState::BindTexture(int unit, GLuint texture) {
    if (known_.textures[unit] == texture) return;
    if (known_.activeUnit != unit) {
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        known_.activeUnit = unit;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    known_.textures[unit] = texture;
}

// Uploads act on the active unit's texture, and BindTexture may return without switching to it.
// With texture 7 already on unit 2 and unit 0 active, BindTexture does nothing and the lines below
// make unit 2 active.
void GlState::BindTextureForUpload(int unit, GLuint texture) {
    BindTexture(unit, texture);
    if (known_.activeUnit == unit) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    known_.activeUnit = unit;
}

// Just four capabilities have a slot, and whatever is not one of the first three is recorded as
// polygon offset; a new capability needs its own slot and case here.
void GlState::Set(GLenum capability, bool on) {
    const int index = capability == GL_BLEND       ? kBlend
                      : capability == GL_CULL_FACE ? kCull
                      : capability == GL_DEPTH_TEST ? kDepthTest
                                                    : kPolygonOffset;
    if (known_.capabilities[index] == (on ? 1 : 0)) return;
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
    known_.capabilities[index] = on ? 1 : 0;
}

void GlState::DepthMask(bool write) {
    if (known_.depthMask == (write ? 1 : 0)) return;
    glDepthMask(write ? GL_TRUE : GL_FALSE);
    known_.depthMask = write ? 1 : 0;
}

void GlState::DepthFunc(GLenum func) {
    if (known_.depthFunc == func) return;
    glDepthFunc(func);
    known_.depthFunc = func;
}

void GlState::BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha) {
    if (known_.blend[0] == srcRgb && known_.blend[1] == dstRgb && known_.blend[2] == srcAlpha && known_.blend[3] == dstAlpha) return;
    glBlendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha);
    known_.blend[0] = srcRgb;
    known_.blend[1] = dstRgb;
    known_.blend[2] = srcAlpha;
    known_.blend[3] = dstAlpha;
}

// The origin is fixed at (0, 0), so the size alone identifies the viewport.
void GlState::Viewport(int width, int height) {
    if (known_.viewport[0] == width && known_.viewport[1] == height) return;
    glViewport(0, 0, width, height);
    known_.viewport[0] = width;
    known_.viewport[1] = height;
}

void GlState::ClearColour(float r, float g, float b, float a) {
    if (known_.clearColour[0] == r && known_.clearColour[1] == g && known_.clearColour[2] == b && known_.clearColour[3] == a) return;
    glClearColor(r, g, b, a);
    known_.clearColour[0] = r;
    known_.clearColour[1] = g;
    known_.clearColour[2] = b;
    known_.clearColour[3] = a;
}

void GlState::CullFace(GLenum face) {
    if (known_.cullFace == face) return;
    glCullFace(face);
    known_.cullFace = face;
}

void GlState::FrontFace(GLenum winding) {
    if (known_.frontFace == winding) return;
    glFrontFace(winding);
    known_.frontFace = winding;
}

void GlState::PolygonOffset(float factor, float units) {
    if (known_.polygonOffset[0] == factor && known_.polygonOffset[1] == units) return;
    glPolygonOffset(factor, units);
    known_.polygonOffset[0] = factor;
    known_.polygonOffset[1] = units;
}

void GlState::DeleteVertexArray(GLuint vao) {
    if (!vao) return;
    glDeleteVertexArrays(1, &vao);
    if (known_.vao == vao) known_.vao = 0;  // GL falls back to no vertex array
}

// GL may hand a deleted name out again. If the record still held it, binding the new buffer of
// that name would be skipped as already done. The other deletes reset their records for the same
// reason.
void GlState::DeleteBuffer(GLuint buffer) {
    if (!buffer) return;
    glDeleteBuffers(1, &buffer);
    if (known_.arrayBuffer == buffer) known_.arrayBuffer = 0;
}

void GlState::DeleteUniformBuffer(GLuint buffer) {
    if (!buffer) return;
    glDeleteBuffers(1, &buffer);
    if (known_.uniformBuffer == buffer) known_.uniformBuffer = 0;
}

// One texture can sit on several units at once, and GL unbinds it from all of them, so every
// unit's record is checked.
void GlState::DeleteTexture(GLuint texture) {
    if (!texture) return;
    glDeleteTextures(1, &texture);
    for (GLuint& bound : known_.textures)
        if (bound == texture) bound = 0;
}

void GlState::DeleteFramebuffer(GLuint framebuffer) {
    if (!framebuffer) return;
    glDeleteFramebuffers(1, &framebuffer);
    // Deleting the bound framebuffer makes GL fall back to the default one, which is 0.
    if (known_.framebuffer == framebuffer) known_.framebuffer = 0;
}

}  // namespace isle::render
