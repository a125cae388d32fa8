#pragma once
// The GL state a renderer last set on its context, so that a bind or a
// switch already in place is not sent again (internal to the renderer). In
// a browser each GL call is a trip through JavaScript and WebGL's checks,
// and most of a frame's binds and switches repeat what the frame before
// left set: the same programs, vertex arrays, blending and culling.
//
// Contract: every bind and switch of the renderer goes through its one
// GlState, and so does every delete of a bound object (GL may hand a deleted
// name out again, which must then not read as still bound). Anything else
// that may have changed the context's state since (another renderer on the
// same context) calls for Forget, which makes every value unknown again:
// each is then sent on its next use. The renderer forgets at the start of
// each frame, so the savings are within one frame.

#include <GLES3/gl3.h>

namespace isle::render {

class GlState {
public:
    static constexpr int kTextureUnits = 4;

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindArrayBuffer(GLuint buffer);
    void BindFramebuffer(GLuint framebuffer);
    // Binds `buffer` to uniform block binding `index` (0 only) and so to GL_UNIFORM_BUFFER too.
    void BindUniformBuffer(GLuint index, GLuint buffer);
    // Binds `texture` to `unit`, making it the active unit if it is not.
    void BindTexture(int unit, GLuint texture);
    // For uploads: binds `texture` to whichever unit is active.
    void BindTextureForUpload(GLuint texture) { BindTexture(activeUnit_ < 0 ? 0 : activeUnit_, texture); }

    // GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST or GL_POLYGON_OFFSET_FILL (any other is taken for the last).
    void Set(GLenum capability, bool on);
    void DepthMask(bool write);
    void DepthFunc(GLenum func);
    void BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void Viewport(int width, int height);
    void ClearColour(float r, float g, float b, float a);

    void DeleteProgram(GLuint program);
    void DeleteVertexArray(GLuint vao);
    void DeleteBuffer(GLuint buffer);
    void DeleteUniformBuffer(GLuint buffer);
    void DeleteTexture(GLuint texture);
    void DeleteFramebuffer(GLuint framebuffer);

    void Forget() { *this = GlState{}; }

private:
    static constexpr GLuint kUnknown = ~GLuint(0);
    enum : int { kBlend, kCull, kDepthTest, kPolygonOffset, kCapabilities };

    GLuint program_ = kUnknown, vao_ = kUnknown, arrayBuffer_ = kUnknown, framebuffer_ = kUnknown;
    GLuint uniformBuffer_ = kUnknown;
    GLuint textures_[kTextureUnits] = {kUnknown, kUnknown, kUnknown, kUnknown};
    int activeUnit_ = -1;
    signed char capabilities_[kCapabilities] = {-1, -1, -1, -1};  // -1 unknown, 0 off, 1 on
    signed char depthMask_ = -1;
    GLenum depthFunc_ = 0;
    GLenum blend_[4] = {0, 0, 0, 0};
    int viewport_[2] = {-1, -1};
    float clearColour_[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
};

}  // namespace isle::render
