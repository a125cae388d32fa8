#pragma once
// Blob shadows and particles: camera-facing or ground-lying instanced quads,
// blended over the scene without writing depth (internal to the renderer).

#include <vector>

#include <GLES3/gl3.h>

#include "platform/render/FrameContext.h"
#include "platform/render/StreamBuffer.h"

namespace isle::render {

class EffectsPass {
public:
    EffectsPass() = default;
    ~EffectsPass();
    EffectsPass(const EffectsPass&) = delete;
    EffectsPass& operator=(const EffectsPass&) = delete;

    // `gl` must outlive the pass.
    bool Init(GlState& gl);
    // Init starts building the pass's programs; FinishPrograms waits for
    // them and says whether they all built (see GlProgram).
    bool FinishPrograms();
    void DrawShadows(const FrameContext& context, DrawCounter& counter);
    void DrawParticles(const FrameContext& context, DrawCounter& counter);

private:
    GlState* gl_ = nullptr;
    GlProgram shadows_, particles_;
    GLuint corners_ = 0, shadowVao_ = 0, particleVao_ = 0;
    StreamBuffer shadowInstances_, particleInstances_;
    std::vector<float> scratch_;
};

}  // namespace isle::render
