#pragma once
// The GL state a renderer last set on its context, so that a bind or a
// switch already in place is not sent again (internal to the renderer). In
// a browser each GL call is a trip through JavaScript and WebGL's checks,
// and most of a frame's binds and switches repeat what the frame before
// left set: the same programs, vertex arrays, blending and culling.
//
// Contract: every bind and switch of the renderer goes through its one
// GlState, and so does every delete of a bound object (GL may hand a deleted
// name out again, which must then not read as still bound). The record holds
// from one frame to the next: a frame starts where the last one left off,
// and the fixed state (culling, winding, the polygon offset) is sent once.
// Another renderer in the process (tests make several; a restored context
// gets a new one) may change anything, so each of the renderer's calls that
// touch GL begins with Claim: when some other GlState has claimed since,
// every value is made unknown again (Forget) and so sent on its next use.

#include <GLES3/gl3.h>

namespace isle::render {

class GlState {
public:
    static constexpr int kTextureUnits = 4;

    GlState();
    // Before any GL call of the renderer: forgets the record if another
    // GlState has claimed the context since this one last did.
    void Claim();
    void Forget() { known_ = Known{}; }

    void UseProgram(GLuint program);
    void BindVertexArray(GLuint vao);
    void BindArrayBuffer(GLuint buffer);
    void BindFramebuffer(GLuint framebuffer);
    // Binds `buffer` to uniform block binding `index` (0 only) and so to GL_UNIFORM_BUFFER too.
    void BindUniformBuffer(GLuint index, GLuint buffer);
    // Binds `texture` to `unit`, making it the active unit if it is not.
    void BindTexture(int unit, GLuint texture);
    // For uploads: binds `texture` to whichever unit is active.
    void BindTextureForUpload(GLuint texture) { BindTexture(known_.activeUnit < 0 ? 0 : known_.activeUnit, texture); }
    // For uploads to a texture kept on `unit`: binds it there and makes the
    // unit active, as uploads go to the active unit's texture.
    void BindTextureForUpload(int unit, GLuint texture);

    // GL_BLEND, GL_CULL_FACE, GL_DEPTH_TEST or GL_POLYGON_OFFSET_FILL (any other is taken for the last).
    void Set(GLenum capability, bool on);
    void DepthMask(bool write);
    void DepthFunc(GLenum func);
    void BlendFunc(GLenum srcRgb, GLenum dstRgb, GLenum srcAlpha, GLenum dstAlpha);
    void Viewport(int width, int height);
    void ClearColour(float r, float g, float b, float a);
    void CullFace(GLenum face);
    void FrontFace(GLenum winding);
    void PolygonOffset(float factor, float units);

    void DeleteVertexArray(GLuint vao);
    void DeleteBuffer(GLuint buffer);
    void DeleteUniformBuffer(GLuint buffer);
    void DeleteTexture(GLuint texture);
    void DeleteFramebuffer(GLuint framebuffer);

private:
    static constexpr GLuint kUnknown = ~GLuint(0);
    enum : int { kBlend, kCull, kDepthTest, kPolygonOffset, kCapabilities };

    struct Known {
        GLuint program = kUnknown, vao = kUnknown, arrayBuffer = kUnknown, framebuffer = kUnknown;
        GLuint uniformBuffer = kUnknown;
        GLuint textures[kTextureUnits] = {kUnknown, kUnknown, kUnknown, kUnknown};
        int activeUnit = -1;
        signed char capabilities[kCapabilities] = {-1, -1, -1, -1};  // -1 unknown, 0 off, 1 on
        signed char depthMask = -1;
        GLenum depthFunc = 0, cullFace = 0, frontFace = 0;
        GLenum blend[4] = {0, 0, 0, 0};
        int viewport[2] = {-1, -1};
        float clearColour[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
        float polygonOffset[2] = {-1e30f, -1e30f};
    };
    Known known_;
    unsigned serial_;  // which GlState this is, for Claim
};

}  // namespace isle::render
