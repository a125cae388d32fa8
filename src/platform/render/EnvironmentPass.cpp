#include "platform/render/EnvironmentPass.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

#include "platform/render/Shaders.h"

namespace isle::render {

EnvironmentPass::~EnvironmentPass() {
    if (!gl_) return;
    gl_->DeleteVertexArray(emptyVao_);
    gl_->DeleteVertexArray(seaVao_);
    gl_->DeleteBuffer(seaBuffer_);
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
    glGenVertexArrays(1, &seaVao_);
    glGenBuffers(1, &seaBuffer_);
    gl_->BindVertexArray(seaVao_);
    gl_->BindArrayBuffer(seaBuffer_);
    glBufferData(GL_ARRAY_BUFFER, 8 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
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
    // A square around the camera reaching past the far plane: the sea has no edge.
    const float r = context.frame->camera.farPlane * 1.5f;
    const glm::vec2 c(context.cameraPos.x, context.cameraPos.z);
    // Wound to face up (+y) for the culling in use.
    const float quad[8] = {c.x - r, c.y - r, c.x - r, c.y + r, c.x + r, c.y + r, c.x + r, c.y - r};
    GlState& gl = *gl_;
    gl.BindArrayBuffer(seaBuffer_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof quad, quad);

    // Drawn as opaque as it is (its alpha is 1), so without blending.
    gl.Set(GL_CULL_FACE, false);  // seen from below too, when the camera dips under the surface
    sea_.Use(gl);
    sea_.Set("uLevel", sea.level);
    sea_.Set("uShallow", sea.shallow);
    sea_.Set("uDeep", sea.deep);
    sea_.Set("uSkyHorizon", context.frame->lighting.skyHorizon);
    gl.BindVertexArray(seaVao_);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    counter.Add(2);
}

}  // namespace isle::render
