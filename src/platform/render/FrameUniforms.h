#pragma once
// The values many programs read the same in a frame (the camera's matrices
// and place, time, sun, ambient, fog), kept in one uniform buffer (internal to
// the renderer). One upload a frame replaces setting each of them on each
// program that draws: in a browser a uniform set is a trip through
// JavaScript, and a frame draws with about a dozen such programs.
//
// Shaders declare the block with kFrameBlockSource; GlProgram binds any
// program's block of that name to kBinding when it is built.

#include <GLES3/gl3.h>

#include "platform/render/FrameContext.h"

namespace isle::render {

class FrameUniforms {
public:
    static constexpr GLuint kBinding = 0;
    static constexpr const char* kBlockName = "Frame";

    FrameUniforms() = default;
    ~FrameUniforms();
    FrameUniforms(const FrameUniforms&) = delete;
    FrameUniforms& operator=(const FrameUniforms&) = delete;

    // `gl` must outlive this.
    void Init(GlState& gl);
    // Fills the block from `context` and points kBinding at it; before the
    // frame's first draw.
    void Upload(const FrameContext& context);

private:
    // std140 layout of the shaders' block, member for member.
    struct Block {
        float viewProj[16], invViewProj[16], view[16], proj[16];
        float sunDir[3], time;
        float sunColour[3], pad0;
        float skyAmbient[3], pad1;
        float groundAmbient[3], pad2;
        float fogColour[3], pad3;
        float cameraPos[3], pad4;
        float fog[2], pad5[2];
    };
    GlState* gl_ = nullptr;
    GLuint buffer_ = 0;
    Block last_{};
    bool uploaded_ = false;
};

}  // namespace isle::render
