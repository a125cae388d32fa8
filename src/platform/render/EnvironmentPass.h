#pragma once
// Sky (gradient, sun, clouds) and the sea plane (internal to the renderer).

#include <GLES3/gl3.h>

#include "platform/render/FrameContext.h"

namespace isle::render {

class EnvironmentPass {
public:
    EnvironmentPass() = default;
    ~EnvironmentPass();
    EnvironmentPass(const EnvironmentPass&) = delete;
    EnvironmentPass& operator=(const EnvironmentPass&) = delete;

    // `gl` must outlive the pass.
    bool Init(GlState& gl);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    // After the opaque geometry: blends over what lies below its surface and writes depth.
    void DrawSea(const FrameContext& context, DrawCounter& counter);
    // After the sea: fills the pixels still at the far plane, writes no depth.
    void DrawSky(const FrameContext& context, DrawCounter& counter);

private:
    GlState* gl_ = nullptr;
    GlProgram sky_, sea_;
    GLuint emptyVao_ = 0;
};

}  // namespace isle::render
