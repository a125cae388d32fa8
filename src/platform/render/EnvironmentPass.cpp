#include "platform/render/EnvironmentPass.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Shaders.h"

namespace isle::render {

EnvironmentPass::~EnvironmentPass() {
    if (!gl_) return;
    gl_->DeleteVertexArray(emptyVao_);
}

bool EnvironmentPass::FinishPrograms() {
    const bool sky = sky_.Finish();
    return sea_.Finish() && sky;
}

bool EnvironmentPass::Init(GlState& gl) {
    gl_ = &gl;
    const shaders::Source sky = shaders::Sky();
    const shaders::Source sea = shaders::Sea();
    sky_.Start("sky", sky.vertex, sky.fragment);
    sea_.Start("sea", sea.vertex, sea.fragment);
    glGenVertexArrays(1, &emptyVao_);
    return true;
}

void EnvironmentPass::DrawSky(const FrameContext& context, DrawCounter& counter) {
    const LightingDesc& light = context.frame->lighting;
    // The sky sits on the far plane: it fills only pixels still at the cleared depth.
    GlState& gl = *gl_;
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(false);
    gl.Set(GL_CULL_FACE, false);
    gl.Set(GL_BLEND, false);
    sky_.Use(gl);
    sky_.Set("uSkySunDir", glm::normalize(light.sunDirection));
    sky_.Set("uSkyTop", light.skyTop);
    sky_.Set("uSkyHorizon", light.skyHorizon);
    gl.BindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    counter.Add(1);
}

void EnvironmentPass::DrawSea(const FrameContext& context, DrawCounter& counter) {
    const SeaDesc& sea = context.frame->sea;
    if (!sea.enabled) return;
    GlState& gl = *gl_;
    // Drawn as opaque as it is (its alpha is 1), so without blending.
    gl.Set(GL_CULL_FACE, false);  // seen from below too, when the camera dips under the surface
    sea_.Use(gl);
    sea_.Set("uLevel", sea.level);
    // Past the far plane all round: the sea has no edge.
    sea_.Set("uReach", context.frame->camera.farPlane * 1.5f);
    sea_.Set("uShallow", sea.shallow);
    sea_.Set("uDeep", sea.deep);
    sea_.Set("uSkyHorizon", context.frame->lighting.skyHorizon);
    gl.BindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    counter.Add(2);
}

}  // namespace isle::render
